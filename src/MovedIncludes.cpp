/*
 * Decides, for each include line of a scanned file, whether the merge takes the named file away
 * from where the line stands, and turns that decision into warnings. Moves is the one classifier:
 * Warn prints a line for each moving include through Text. Breaks, behind the cheap MayBreak
 * filter, picks out only the moves known to break the compile, and WarnBreaking sums those up.
 * Every question about braces, code before a line, macro changes, repeats and merge order goes
 * through the CodeBase passed in.
 */
#include "MovedIncludes.h"

#include <algorithm>
#include <unordered_set>

#include "Console.h"
#include "File.h"

std::optional<Move> MovedIncludes::Moves(const File& file, std::size_t index, CodeBase& code) {
    const IncludeRecord& include = file.scan.includes[index];
    // Only a line the scan followed to a loaded file can move; any other line gets no move.
    if (include.action != IncludeAction::FOLLOWED || include.file == nullptr) {
        return std::nullopt;
    }
    Move move;
    move.moved = include.file;
    // A source named by a source is SOURCE_APART. A source named by a header gets no move, and
    // neither does a file that is neither source nor header.
    if (include.file->type == SOURCE) {
        if (file.type != SOURCE) {
            return std::nullopt;
        }
        move.kind = Move::Kind::SOURCE_APART;
        return move;
    }
    if (include.file->type != HEADER) {
        return std::nullopt;
    }
    const IncludeContext& context = include.context;
    // The kinds are tested in a fixed order and the first that holds wins. An include in plain
    // braces that also stands after code is therefore reported only as OUT_OF_BRACES.
    if (code.InPlainBraces(file, include)) {
        move.kind = Move::Kind::OUT_OF_BRACES;
        return move;
    }
    // afterCode is the scan's cheap flag; CodeBefore then checks the lexed facts for real code
    // above the line.
    if (file.type == HEADER && context.afterCode && code.Facts(file).CodeBefore(include.rawLine)) {
        move.kind = Move::Kind::ABOVE_CODE;
        return move;
    }
    if (context.afterDefine) {
        // The changes are taken in the order ChangesBefore returns them. The first whose macro
        // gets a file from Reader for the moved header decides, and that change is moved out of
        // the list, which is not read again.
        for (CodeBase::MacroChange& change : code.ChangesBefore(file, include.rawLine)) {
            if (const File* reader = code.Reader(*include.file, change.name)) {
                move.kind = Move::Kind::ABOVE_MACRO;
                move.change = std::move(change);
                move.reader = reader;
                return move;
            }
        }
    }
    // REPEATED is tested last, only after every other kind has failed.
    if (code.IsRepeat(file, index)) {
        move.kind = Move::Kind::REPEATED;
        return move;
    }
    return std::nullopt;
}

void MovedIncludes::Warn(const File& file, CodeBase& code) {
    // Macro names already warned about in this file.
    std::unordered_set<std::string_view> macrosNamed;
    for (std::size_t index = 0; index < file.scan.includes.size(); ++index) {
        const std::optional<Move> move = Moves(file, index, code);
        // Several include lines can move above the same macro change. insert returns false for a
        // name seen before, so only the first such line per macro is warned: two includes below
        // "#define X" that both test X give one warning.
        if (!move || (move->kind == Move::Kind::ABOVE_MACRO &&
                      !macrosNamed.insert(move->change.name).second)) {
            continue;
        }
        Console::Warning(file.path, file.scan.includes[index].rawLine, Text(file, *move, code),
                         "--warn-moved");
    }
}

// Walks the names in the order DeclaredBefore lists them for `header` above `line`. It returns the
// first that `moved` uses and does not declare anywhere itself; merged above the header's code,
// `moved` would then lack it.
std::string_view MovedIncludes::UsedDeclaration(CodeBase& code, const File& header,
                                                std::size_t line, const File& moved) {
    const CodeFacts& target = code.Facts(moved);
    // ~std::size_t(0) is the largest size_t, so every declaration of the moved file counts,
    // whatever its line.
    const std::vector<std::string_view> own = target.DeclaredBefore(~std::size_t(0));
    for (const std::string_view name : code.Facts(header).DeclaredBefore(line)) {
        if (target.IdentifiersUsed().count(name) != 0 &&
            std::find(own.begin(), own.end(), name) == own.end()) {
            return name;
        }
    }
    return {};
}

bool MovedIncludes::AlsoAtFileLevel(const LoadResult& loaded, const File& header,
                                    CodeBase& code) {
    // An unguarded header gives false at once, so in Breaks its include in plain braces counts as
    // breaking.
    if (!code.Facts(header).Guarded()) {
        return false;
    }
    // Every include of every loaded file is checked; the first include of this header outside
    // plain braces settles it.
    for (const auto& file : loaded.files.GetAllFiles()) {
        for (const IncludeRecord& include : file->scan.includes) {
            if (include.file == &header && !code.InPlainBraces(*file, include)) {
                return true;
            }
        }
    }
    return false;
}

bool MovedIncludes::Breaks(const LoadResult& loaded, const File& file, std::size_t index,
                           CodeBase& code) {
    const IncludeRecord& include = file.scan.includes[index];
    // The contexts rule out almost every line before the code's facts are lexed, and before
    // the record of the file the line leads to is looked at.
    if (!MayBreak(file, include)) {
        return false;
    }
    // InPlainBraces narrows this further below.
    const bool inBraces = include.context.braceDepth > 0;
    const bool afterHeaderCode = file.type == HEADER && include.context.afterCode;
    // An empty header (one that could not be read, say) moves no text.
    if (include.action != IncludeAction::FOLLOWED || include.file == nullptr ||
        include.file->type != HEADER || include.file->text.View().empty()) {
        return false;
    }
    // An include in braces that are not plain falls through to the after-code test.
    if (inBraces && code.InPlainBraces(file, include)) {
        return !AlsoAtFileLevel(loaded, *include.file, code);
    }
    // Example: a header declares struct Foo, then includes moved.h, which uses Foo without
    // declaring it. Merged above, moved.h's text comes before Foo, so this returns true.
    return afterHeaderCode && code.Facts(file).CodeBefore(include.rawLine) &&
           !UsedDeclaration(code, file, include.rawLine, *include.file).empty();
}

bool MovedIncludes::MayBreak(const File& file, const IncludeRecord& include) {
    return include.context.braceDepth > 0 || (file.type == HEADER && include.context.afterCode);
}

// any_of stops at the first candidate; a file without include lines gives false.
bool MovedIncludes::HoldsLineThatMayBreak(const File& file) {
    return std::any_of(
        file.scan.includes.begin(), file.scan.includes.end(),
        [&file](const IncludeRecord& include) { return MayBreak(file, include); });
}

void MovedIncludes::WarnBreaking(const LoadResult& loaded, CodeBase& code) {
    std::size_t count = 0;
    std::string first;
    for (const File* file : loaded.filesWithLinesThatMayMove) {
        for (std::size_t index = 0; index < file->scan.includes.size(); ++index) {
            // count++ == 0 holds only for the first breaking line, so `first` keeps that line's
            // "path:line" while every later one is only counted.
            if (Breaks(loaded, *file, index, code) && count++ == 0) {
                first = file->path.ToString() + ":" +
                        std::to_string(file->scan.includes[index].rawLine);
            }
        }
    }
    if (count == 0) {
        return;
    }
    // The wording follows the count: 1 gives "include line moves", 3 gives "include lines move".
    Console::Warning("twofold",
                     std::to_string(count) +
                         (count == 1 ? " include line moves" : " include lines move") +
                         " when merged (first: " + first +
                         "); --warn-moved lists them, --suggest finds the options",
                     "");
}

std::string MovedIncludes::DefineValue(const CodeBase::MacroChange& change) {
    // Example: name FOO with value 1 gives "FOO=1".
    return std::string(change.name) + "=" + change.value;
}

std::string MovedIncludes::Text(const File& file, const Move& move, const CodeBase& code) {
    const std::string moved = move.moved->path.ToString();
    // The --inline hint uses the pattern CodeBase gives for the moved file.
    const std::string inlineIt = "--inline " + code.PatternFor(*move.moved);
    switch (move.kind) {
        case Move::Kind::OUT_OF_BRACES:
            return moved + " is merged outside the braces this include stands in; " + inlineIt +
                   " keeps its text here";
        case Move::Kind::ABOVE_CODE:
            return moved + " is merged above the code before this include; " + inlineIt +
                   " keeps its text here";
        case Move::Kind::ABOVE_MACRO: {
            const CodeBase::MacroChange& change = move.change;
            std::string text = moved + " is merged above the " +
                               (change.undef ? "#undef" : "#define") + " of " +
                               std::string(change.name) + " on line " +
                               std::to_string(change.line) + ", which " +
                               (move.reader == move.moved ? std::string("it")
                                                          : move.reader->path.ToString()) +
                               " tests; ";
            // An #undef, or a change marked complex, is not offered as one -D value, so only
            // --inline is given.
            if (change.undef || change.complex) {
                return text + inlineIt + " keeps its text here";
            }
            return text + "-D " + DefineValue(change) + " defines it for the whole merge";
        }
        case Move::Kind::REPEATED:
            return moved + " has no include guard and is read again here, but merged once; " +
                   inlineIt + " keeps its text at each include";
        case Move::Kind::SOURCE_APART: {
            const std::string text = moved + " is a source and is merged as a block of its own";
            // When Before holds, the source's block comes after the includer's. The text then says
            // to name it before the includer with --in.
            if (code.Before(file, *move.moved)) {
                return text + " after " + file.path.ToString() + ", not here; name " + moved +
                       " before " + file.path.ToString() + " with --in";
            }
            return text + " before " + file.path.ToString() + ", not here";
        }
    }
    // Reached only for a kind value outside the enumerators; the warning text is then empty.
    return std::string();
}
