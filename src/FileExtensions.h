#pragma once

#include <string>
#include <unordered_set>

// Tells header, source and inline files apart by extension, for one run. Extensions are
// stored and looked up lowered, so matching ignores letter case. Registering prints the
// "Registered ... extension: " line.
class FileExtensions {
public:
    void AddHeaderExtension(const std::string& extension);
    void AddSourceExtension(const std::string& extension);
    void AddInlineExtension(const std::string& extension);

    bool IsInlineExtension(const std::string& extension) const;
    bool IsHeaderExtension(const std::string& extension) const;
    bool IsSourceExtension(const std::string& extension) const;

    std::unordered_set<std::string> extensionsHeader;
    std::unordered_set<std::string> extensionsSource;
    std::unordered_set<std::string> extensionsInline;
};
