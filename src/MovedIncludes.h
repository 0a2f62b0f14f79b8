#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "CodeBase.h"
#include "LineScanner.h"

class File;

// How the merge moves the file that an include line names away from where the line stands.
struct Move {
    enum class Kind {
        OUT_OF_BRACES,  // out of a function, class or namespace body (extern "C" is no body)
        ABOVE_CODE,     // above code of the header that includes it
        ABOVE_MACRO,    // above a #define or #undef of a macro it, or a file it reaches, tests
        REPEATED,       // a header without a guard, read again here by the preprocessor
        SOURCE_APART,   // a source, merged as a block of its own
    };
    Kind kind = Kind::OUT_OF_BRACES;
    const File* moved = nullptr;
    // ABOVE_MACRO: the change the file is moved above, and the file that tests the macro.
    CodeBase::MacroChange change;
    const File* reader = nullptr;
};

// Points out, with --warn-moved, each include line whose file the merge takes away from the
// context it stands in: a header's text goes to the top of the merged header, above
// everything of the including file, and a source's text to its own place in the merged
// source.
class MovedIncludes {
public:
    // Whether and how include line `index` of `file` moves: the one decision that the warning
    // and the suggestions go by. One move per line, the first of the kinds above that holds.
    static std::optional<Move> Moves(const File& file, std::size_t index, CodeBase& code);

    // One warning line on standard error for each include line of the file that moves; an
    // include moved above a macro change only at the first include line above that change
    // moves the file past (the one fix covers them all).
    static void Warn(const File& file, CodeBase& code);

    // Whether the line's context alone leaves it a candidate for Breaks: it stands in braces,
    // or after code in a header. Known as soon as the file is scanned.
    static bool MayBreak(const File& file, const IncludeRecord& include);
    // Whether any include line of the file may.
    static bool HoldsLineThatMayBreak(const File& file);
    // Whether include line `index` of `file` moves in a way known to break the compile: out
    // of braces, or above code of a header that declares what the moved file uses. It needs
    // only the afterCode and braceDepth of the include contexts.
    static bool Breaks(const LoadResult& loaded, const File& file, std::size_t index,
                       CodeBase& code);
    // Without --warn-moved: one warning line on standard error that counts the include lines
    // that break so and names the first, in load order; nothing when there are none. Only the
    // files the loader listed as holding a candidate line are looked at.
    static void WarnBreaking(const LoadResult& loaded, CodeBase& code);
    // A name that `header` declares above `line`, which `moved` uses and does not declare
    // itself; empty when there is none.
    // Whether some file includes the guarded header outside plain braces. Inlined, the
    // header's text would go only to its first expansion, inside the braces, and its guard
    // would leave the file-level includer without its declarations; merged above, file-level
    // code finds them and so does the unqualified code inside the braces: its include inside
    // braces moves harmlessly.
    static bool AlsoAtFileLevel(const LoadResult& loaded, const File& header, CodeBase& code);
    static std::string_view UsedDeclaration(CodeBase& code, const File& header, std::size_t line,
                                            const File& moved);

    // The warning's text: what happens, then the option that handles it where there is one.
    static std::string Text(const File& file, const Move& move, const CodeBase& code);
    // The -D value that gives the macro the value the file gives it: "NAME=VALUE".
    static std::string DefineValue(const CodeBase::MacroChange& change);
};
