#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CodeFacts.h"
#include "LoadResult.h"

// The loaded code base as the warnings and the suggestions look at it: the facts of each
// file's code, and the questions they ask across files. It reads the load's records and
// never changes them.
class CodeBase {
public:
    explicit CodeBase(const LoadResult& loaded) : loaded_(loaded) {}

    const LoadResult& Loaded() const { return loaded_; }
    const CodeFacts& Facts(const File& file) { return index_.Of(file); }

    // The shortest pattern that names the file and no other loaded file: its file name
    // when that is unique, else its path as shown.
    std::string PatternFor(const File& file) const;
    static std::string FileNameOf(const File& file);

    // A #define or #undef of a file, outside its include guard.
    struct MacroChange {
        std::string_view name;
        // The value as written, comments removed and blanks trimmed.
        std::string value;
        bool undef = false;
        // A macro with parameters, or a value that runs over several lines.
        bool complex = false;
        std::size_t line = 0;
    };
    // Those that stand above `line`, in file order.
    std::vector<MacroChange> ChangesBefore(const File& file, std::size_t line);

    // The file among `header` and the files it reaches through followed and inlined includes
    // that tests the macro in a conditional directive, or null.
    const File* Reader(const File& header, std::string_view macro);

    // An include line that reaches, once more from the same source, a header without an
    // include guard or "#pragma once": the preprocessor would read its text again there,
    // the merge has it once.
    struct Repeat {
        const File* file = nullptr;
        std::size_t index = 0;
    };
    std::vector<Repeat> Repeats();
    // Whether include line `index` of the file is one of them.
    bool IsRepeat(const File& file, std::size_t index);

    // Whether `first` was loaded before `second`.
    bool Before(const File& first, const File& second) const {
        return Position(&first) < Position(&second);
    }

    // Whether the include's line stands inside braces other than extern "C" blocks.
    bool InPlainBraces(const File& file, const IncludeRecord& include);

    // A macro that a merged header leaves defined and that renames a source's own
    // declaration: the merged header stands above every source, also above one that never
    // reaches the header and declares a function, type or variable of the macro's name.
    struct Renamed {
        const File* source = nullptr;
        std::string_view macro;
    };
    struct Renaming {
        const File* header = nullptr;
        // The header's macro that renames the first of the sources.
        MacroChange change;
        // Each source that one of the header's macros renames, in load order, with the first
        // such macro.
        std::vector<Renamed> renamed;
    };
    // One for each header whose macros rename, in load order.
    std::vector<Renaming> Renamings();
    // The headers that include `header`, directly or through other headers, in load order.
    std::vector<const File*> Includers(const File& header) const;
    // Whether `source` reaches `file` through its followed and inlined includes.
    bool Reaches(const File& source, const File& file) const;
    // The file itself and every file it reaches through followed and inlined includes, in
    // the order they are first met.
    static std::vector<const File*> Reached(const File& from);

private:
    // The file's place in load order.
    std::size_t Position(const File* file) const;

    const LoadResult& loaded_;
    CodeIndex index_;
    std::optional<std::vector<Repeat>> repeats_;
};
