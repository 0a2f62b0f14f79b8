#pragma once

#include <string>
#include <vector>

#include "HeaderFile.h"

// Builds the merged header (headers after the headers they include) and the merged source
// (sources in load order) in memory, then writes both files.
class Merger {
public:
    static void CompileAndCreate();

    static std::string CompileHeaderFile();
    // Every header once, each after the headers it includes; among the headers that could
    // come next, the first loaded. Ends the run when the includes leave no such order.
    static std::vector<const HeaderFile*> OrderHeaders();
    static std::string CompileSourceFile(const std::string& headerFileName);
    static void WriteFile(const std::string& fileName, const std::string& text);
};
