#pragma once

#include <string_view>
#include <unordered_set>
#include <vector>

#include "CodeFacts.h"
#include "Options.h"

class CodeBase;
class File;
class SourceFile;

// The names a file's code declares at file level, by how far they reach. Each list holds a
// name once, in the order it is first met.
struct DeclaredNames {
    // Defined or declared with internal linkage: static functions and variables, and every
    // function, variable, class, struct, union, enum and alias an unnamed namespace declares.
    std::vector<std::string_view> fileLocal;
    // Functions and variables defined with external linkage (not inline, not templates).
    std::vector<std::string_view> external;
    // Everything declared at file level: the two above, declarations, types, typedef and
    // alias names, and enumerators.
    std::vector<std::string_view> declared;
};

// What keeps the sources of one translation unit from standing side by side as they did in
// separate ones: names each defines for itself, and macros that rename another file's
// declarations. It reads code facts only and decides nothing about the output.
class FileLocalNames {
public:
    static DeclaredNames Of(const CodeFacts& facts);
    // Adds the names of the inline files whose text the file's block holds (those it expands,
    // and those they expand): in the merged source they are the file's own.
    static void AddExpandedNames(const File& file, DeclaredNames& names);

    // A name that one source defines file-locally and another source defines too.
    struct Clash {
        std::string_view name;
        // The sources that define it file-locally, in load order: those whose copy must be
        // renamed. A source that defines it externally keeps its name.
        std::vector<const File*> fileLocalIn;
    };
    // names: those of each source, side by side with them. In the order the names are first
    // met. A source that another source includes keeps its names (its text is its includer's
    // too), so only the others' copies are renamed.
    static std::vector<Clash> Clashes(const std::vector<const File*>& sources,
                                      const std::vector<DeclaredNames>& names);

    // The sources that another source's include lines lead to: their text is their
    // includer's too, so what they define is not theirs alone.
    static std::unordered_set<const File*> IncludedSources(const std::vector<const File*>& sources);

    // The macros the file's own text leaves defined at its end (its include guard aside), in
    // the order of their last definitions. A #define under a test of its own name (#ifndef X)
    // only completes a definition that may come from elsewhere, so it is left out.
    static std::vector<std::string_view> MacrosLeftDefined(const CodeFacts& facts);
    // The names of every #define line of a text, read line by line without lexing: cheap
    // enough for every header of a large run, and never missing a real definition.
    static void AddMacrosDefinedIn(std::string_view text,
                                   std::unordered_set<std::string_view>& names);

    // A macro of a private header that renames a name another file declares, for a source that
    // sees that declaration and does not reach the header.
    struct MacroRename {
        const File* header = nullptr;
        std::string_view macro;
        // The file that declares the name, and a source that sees the declaration.
        const File* declarer = nullptr;
        const File* source = nullptr;
    };
    // Why a run needs --isolate, for --suggest.
    struct Advice {
        std::vector<Clash> clashes;
        std::vector<MacroRename> renames;
        // Every source in an order under which --isolate keeps each renaming macro away from
        // the sources it renames: each such source before every source that reaches the
        // macro's header. Empty when the load order does that already, or when no order can
        // (a source would have to stand before itself).
        std::vector<const SourceFile*> order;
        bool orderFound = true;

        bool NeedsIsolate() const { return !clashes.empty() || !renames.empty(); }
    };
    // The private headers are those --private-headers would put into the merged source.
    static Advice Advise(const Options& options, CodeBase& code);
};
