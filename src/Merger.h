#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Fatal.h"
#include "FileDictionary.h"
#include "HeaderFile.h"
#include "Isolation.h"
#include "LoadResult.h"
#include "MergedText.h"
#include "Options.h"

class SourceStream;

// Lays out the merged header (headers after the headers they include) and the merged source
// (sources in load order) as blocks over the loaded texts, then writes both files as a pair.
class Merger {
public:
    // Why the headers have no order: a header that includes a source file, or else the
    // headers met by following pending includes, the last one reached twice.
    struct HeaderBlock {
        const HeaderFile* includesSource = nullptr;
        std::vector<const HeaderFile*> walk;
    };
    // The headers as they are written: into the merged header, then (with --private-headers)
    // into the merged source, each part in the header order.
    struct HeaderLayout {
        std::vector<const HeaderFile*> publicPart;
        std::vector<const HeaderFile*> privatePart;
    };

    // With a stream that is on, the sources' blocks were written while loading.
    static std::optional<Fatal> CompileAndCreate(const Options& options, const LoadResult& loaded,
                                                 SourceStream* stream = nullptr);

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
    // headers: in load order. Without publicHeaders every header is public. The public part
    // is ordered first; the private part is ordered as if every public header stood above it.
    static std::optional<HeaderBlock> LayOutHeaders(
        const std::vector<const HeaderFile*>& headers,
        const std::unordered_set<const File*>* publicHeaders, HeaderLayout& layout);
    // The same for the run's loaded headers, split as --private-headers asks.
    static std::optional<HeaderBlock> LayOutRunHeaders(const Options& options,
                                                       const LoadResult& loaded,
                                                       HeaderLayout& layout);
    // The "Fail! " lines that end a run whose headers have no order.
    static Fatal Describe(const HeaderBlock& block);
    // "#pragma once", a #define line for each -D value, then the headers in this order.
    static void AppendHeaderText(MergedText& text, const std::vector<const HeaderFile*>& order,
                                 const std::vector<std::string>& defines, bool lineDirectives);
    // The name the merged source's first line includes, for the header written under
    // headerFileName; and that first line.
    static std::string HeaderInclude(const std::string& headerFileName);
    static std::string SourceFirstLine(const std::string& headerInclude);
    // One source's block: its banner, its kept text and one more line feed.
    static void AppendSourceBlock(MergedText& text, const File& source, bool lineDirectives);
    // A header's block (its banner and its kept text) and a source's, copied onto the end of
    // `bytes` for a block written out at once, with the path's text form given (its banner
    // names the file by it).
    static void AppendHeaderBlock(std::string& bytes, const File& header, bool lineDirectives,
                                  const std::string& shownPath);
    static void AppendSourceBlock(std::string& bytes, const File& source, bool lineDirectives,
                                  const std::string& shownPath);
    // headerInclude: the name the source's first line includes; the private headers follow it,
    // or with an isolation plan stand where it puts them.
    static void CompileSourceFile(const std::string& headerInclude, const FileDictionary& files,
                                  MergedText& text, bool lineDirectives = false,
                                  const std::vector<const HeaderFile*>& privateHeaders = {},
                                  const IsolationPlan* isolation = nullptr);
};
