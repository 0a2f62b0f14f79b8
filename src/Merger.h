#pragma once

#include <string>

// Builds the merged header (headers after the headers they include) and the merged source
// (sources in load order) in memory, then writes both files.
class Merger {
public:
    static void CompileAndCreate();

    static std::string CompileHeaderFile();
    static std::string CompileSourceFile(const std::string& headerFileName);
    static void WriteFile(const std::string& fileName, const std::string& text);
};
