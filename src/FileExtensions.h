#pragma once

#include <string>
#include <unordered_set>

// The process-wide registry that tells header files from source files by extension.
// Extensions are stored and looked up lowered, so matching ignores letter case.
class FileExtensions {
public:
    static void AddHeaderExtension(const std::string& extension);
    static void AddSourceExtension(const std::string& extension);

    // Forgets every registered extension, so that a run in the same process starts afresh.
    static void Clear();

    static void AddInlineExtension(const std::string& extension);
    static bool IsInlineExtension(const std::string& extension);
    static bool IsHeaderExtension(const std::string& extension);
    static bool IsSourceExtension(const std::string& extension);

    static std::unordered_set<std::string> extensionsHeader;
    static std::unordered_set<std::string> extensionsSource;
    static std::unordered_set<std::string> extensionsInline;
};
