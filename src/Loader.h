#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Fatal.h"
#include "FileExtensions.h"
#include "IncludeSearch.h"
#include "LineScanner.h"
#include "LoadResult.h"
#include "Options.h"
#include "PathPatterns.h"
#include "SourceStream.h"

using LoadOutcome = std::variant<LoadResult, Fatal>;

// One run's loading: reads each input, scans it, decides what each include line does and
// loads what the followed ones lead to, depth first, printing the "Reading file: " and
// "Parsing file " lines and the lines of every file it cannot read as it goes. It holds the
// run's settings itself; nothing it reads is shared with another run.
class Loader {
public:
    // Registers the extensions (printing their lines) and takes the rest of the settings.
    // Relative paths lie below `workingDirectory`.
    Loader(const Options& options, std::string workingDirectory);

    // A file reached with an extension in no list, or inline files that include each other,
    // come back as the failure that ends the run. A stream that is on takes the sources as
    // each input's loading completes them.
    LoadOutcome Load(const std::vector<std::string>& inputs, SourceStream* stream = nullptr);

    // The file whose extension is in no list, when that ended the load, with the include
    // line that reached it (none for an input).
    struct UnknownFile {
        Waypath::Path path;
        std::string includer;
        std::size_t line = 0;
    };
    const std::optional<UnknownFile>& Unknown() const { return unknown_; }

private:
    // Where an include leads, and the identity of that file. A quoted include that no --keep
    // pattern needs to see is left empty until the walk reaches it: its identity then comes
    // from the text join alone, and the path is made only for a record to create or a
    // pattern to match.
    struct Target {
        std::optional<Waypath::Path> path;
        std::string identity;
    };
    // The include walk of one file, suspended while the files it reaches are loaded.
    struct Walk {
        File* file = nullptr;
        // For each include line, where it leads when it is followed or inlined.
        std::vector<std::optional<Target>> targets;
        std::size_t next = 0;
        // The file's folder, joined with the names its quoted includes give.
        Waypath::JoinedText folder;
    };

    std::optional<Fatal> LoadInput(Waypath::Path path, std::string identity);
    // Parses the file and loads the files it reaches, depth first.
    std::optional<Fatal> WalkIncludes(File& first);
    // Prints "Parsing file ", scans the text and decides each include line, into `walk`.
    void Parse(File& file, Walk& walk);
    // The file and everything it reaches are loaded: the stream, when on, may write it.
    void Closed(File& file);
    std::optional<Target> Resolve(const File& file, IncludeRecord& include);
    // The identity of the file a followed include leads to, as the walk reaches it, and
    // whether its extension is an inline one. A target left empty is joined as text; its
    // path is made by PathOf, only when a record is created or a pattern looks at it.
    const std::string& Locate(const Walk& walk, const IncludeRecord& include, Target& target,
                              bool& inlineExtension);
    Waypath::Path& PathOf(const File& includer, const IncludeRecord& include, Target& target) const;
    // Notes in `matched` which of the patterns matched.
    bool Matches(const PathPatterns& patterns, std::vector<bool>& matched,
                 const Waypath::Path& path, const std::string& identity) const;
    void NoteUnmatchedPatterns();
    // An input that an include line loaded already.
    void NoteNamedInput(const File& file);
    // A record just made, and whether its text could be read.
    struct Created {
        File* file = nullptr;
        bool readable = false;
    };
    // A "Reading file: " or "Parsing file " line naming the path, whose identity is given.
    void Progress(std::string_view literal, const Waypath::Path& path,
                  const std::string& identity) const;
    // What the lists say of an extension as written, asked of them once for each one met.
    struct ExtensionKind {
        std::string extension;
        bool header = false;
        bool source = false;
    };
    const ExtensionKind& KindOf(std::string extension);
    // Creates the record and reads the text, classified by its extension unless `asType`
    // says. A file that cannot be read is reported and noted, and its record stays, empty.
    std::variant<Created, Fatal> Read(Waypath::Path path, std::string identity,
                                      std::optional<FILE_TYPE> asType, const File* includer,
                                      std::size_t includeLine);

    FileExtensions extensions_;
    // Before the search, which names the files it finds as the dictionary does.
    LoadResult result_;
    IncludeSearch search_;
    PathPatterns inlinePatterns_;
    PathPatterns keepPatterns_;
    std::vector<std::string> inlinePatternTexts_;
    std::vector<std::string> keepPatternTexts_;
    std::vector<bool> inlineMatched_;
    std::vector<bool> keepMatched_;
    // The --inline patterns that named a file a --keep pattern kept.
    std::vector<bool> inlineOverruled_;
    ScanOptions scanOptions_;
    bool angleIncludes_ = false;
    bool linePoints_ = false;
    std::optional<UnknownFile> unknown_;
    // The stream of the load under way, when it is on.
    SourceStream* stream_ = nullptr;
    // The joined text of the walk's include and, where it differs, the identity of the file it
    // leads to, reused from include to include.
    std::string joined_;
    std::string identity_;
    // The walks of the files being loaded, from the input on, and room for more: a walk is
    // made again in the memory of one that ended.
    std::vector<Walk> walks_;
    // Few: a code base uses a handful of extensions, in one letter case or two.
    std::vector<ExtensionKind> extensionKinds_;
};
