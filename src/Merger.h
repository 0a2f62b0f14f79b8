#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Fatal.h"
#include "FileDictionary.h"
#include "HeaderFile.h"
#include "LoadResult.h"
#include "MergedText.h"
#include "Options.h"

// Lays out the merged header (headers after the headers they include) and the merged source
// (sources in load order) as blocks over the loaded texts, then writes both files as a pair.
class Merger {
public:
    static std::optional<Fatal> CompileAndCreate(const Options& options, const LoadResult& loaded);

    // The output names; only when --out has a value.
    static std::string HeaderFileName(const Options& options);
    static std::string SourceFileName(const Options& options);

    // "#pragma once", a #define line for each -D value, then every header.
    static std::optional<Fatal> CompileHeaderFile(MergedText& text, const FileDictionary& files,
                                                  const std::vector<std::string>& defines = {},
                                                  bool lineDirectives = false);
    // "#define NAME VALUE" for NAME=VALUE, "#define NAME 1" for NAME, "#define NAME" for NAME=.
    static std::string DefineLine(std::string_view define);
    // The text of --prepend, ending with a line feed.
    static std::optional<Fatal> ReadPrependFile(const std::string& fileName, std::string& text);
    // Every header once, each after the headers it includes; among the headers that could
    // come next, the first loaded. A cycle, or a header that includes a source file, leaves
    // no such order and comes back as the failure.
    static std::optional<Fatal> OrderHeaders(const FileDictionary& files,
                                             std::vector<const HeaderFile*>& order);
    // headerInclude: the name the source's first line includes.
    static void CompileSourceFile(const std::string& headerInclude, const FileDictionary& files,
                                  MergedText& text, bool lineDirectives = false);
};
