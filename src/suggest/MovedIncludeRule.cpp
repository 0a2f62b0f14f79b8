#include "suggest/MovedIncludeRule.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "File.h"
#include "MovedIncludes.h"
#include "suggest/FileKinds.h"

namespace {

// The value each macro is given, and where.
using MacroValues = std::vector<std::pair<std::string, std::string>>;

// Whether the file defines functions or variables (not inline, not static) inside a
// conditional block that tests the macro: the macro switches its implementation on.
bool SwitchesDefinitions(const CodeFacts& facts, std::string_view macro) {
    struct Open {
        std::size_t line = 0;
        bool tests = false;
    };
    std::vector<Open> open;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (const CodeDirective& directive : facts.Directives()) {
        const std::string_view name = directive.name;
        const std::vector<std::string_view> words = CodeFacts::IdentifiersIn(directive.rest);
        const bool tests = std::find(words.begin(), words.end(), macro) != words.end();
        if (name == "if" || name == "ifdef" || name == "ifndef") {
            open.push_back({directive.line, tests});
        } else if (name == "elif" && !open.empty()) {
            open.back().tests = open.back().tests || tests;
        } else if (name == "endif" && !open.empty()) {
            if (open.back().tests) {
                ranges.emplace_back(open.back().line, directive.line);
            }
            open.pop_back();
        }
    }
    const std::vector<CodeFacts::Definition> definitions = facts.OutOfLineDefinitions();
    return std::any_of(
        definitions.begin(), definitions.end(), [&ranges](const CodeFacts::Definition& definition) {
            return std::any_of(ranges.begin(), ranges.end(), [&](const auto& range) {
                return definition.line > range.first && definition.line < range.second;
            });
        });
}

void Macros(SuggestState& state, const File& file, std::size_t line, const File& moved,
            CodeBase& code, MacroValues& values) {
    // Inlined, the header is expanded below the file's #define as the compiler reads it.
    if (state.Inlined(code.PatternFor(moved))) {
        return;
    }
    for (const CodeBase::MacroChange& change : code.ChangesBefore(file, line)) {
        const File* reader = code.Reader(moved, change.name);
        if (reader == nullptr) {
            continue;
        }
        const std::string name(change.name);
        const std::string why = (change.undef ? "undefines " : "defines ") + name +
                                " before including " + moved.path.ToString() + ", and " +
                                reader->path.ToString() + " tests it";
        if (change.undef || change.complex) {
            state.Inline(file, line, why, moved, code);
            continue;
        }
        // A value chosen by #ifdef/#else: a -D would fix one branch for every build.
        if (FileKinds::InConditionalBlock(code.Facts(file), change.line, change.name)) {
            state.Inline(file, line, why + ", with a value chosen under a condition", moved, code);
            continue;
        }
        // A switch that turns the header into an implementation: given with -D, the merged
        // header would define its functions in every file that includes it.
        if (SwitchesDefinitions(code.Facts(*reader), change.name)) {
            state.Inline(file, line, why + " to define its functions", moved, code);
            continue;
        }
        const auto given = std::find_if(values.begin(), values.end(),
                                        [&name](const auto& value) { return value.first == name; });
        const std::string value = MovedIncludes::DefineValue(change);
        if (given == values.end()) {
            values.emplace_back(name, value);
            state.Add({SuggestState::Place(file, change.line), why, {"-D", value}, {}, {}});
        } else if (given->second != value) {
            state.Problem(SuggestState::Place(file, change.line),
                          "gives " + name + " another value than -D " + given->second);
            given->second = value;
        }
    }
}

// How many include lines the loader followed to the file.
std::size_t IncludeLines(const LoadResult& loaded, const File& target) {
    std::size_t count = 0;
    for (const auto& owned : loaded.files.GetAllFiles()) {
        for (const IncludeRecord& include : owned->scan.includes) {
            count += include.action == IncludeAction::FOLLOWED && include.file == &target;
        }
    }
    return count;
}

// Why the text of a source that is no input belongs where it is included, or nothing: it is
// included more than once (a template the includer fills in with macros), or after a macro it
// tests. Merged as a block of its own, it would stand once and see none of those macros.
std::string TextBelongsHere(const SuggestState& state, const LoadResult& loaded,
                            const File& file, std::size_t line, const File& moved,
                            CodeBase& code) {
    const std::vector<std::string>& inputs = state.Current().inputs;
    if (std::find(inputs.begin(), inputs.end(), moved.path.ToString()) != inputs.end()) {
        return std::string();
    }
    const std::string start = "includes the source " + moved.path.ToString() + ", which is no input";
    if (IncludeLines(loaded, moved) > 1) {
        return start + " and is included more than once";
    }
    for (const CodeBase::MacroChange& change : code.ChangesBefore(file, line)) {
        if (code.Reader(moved, change.name) != nullptr) {
            return start + ", after defining " + std::string(change.name) + ", which it tests";
        }
    }
    return std::string();
}

void SourceOrder(SuggestState& state, const File& file, std::size_t line, const File& moved) {
    const std::string earlier = moved.path.ToString();
    const std::string later = file.path.ToString();
    const std::vector<std::string>& inputs = state.Current().inputs;
    if (std::find(inputs.begin(), inputs.end(), later) == inputs.end()) {
        state.Problem(SuggestState::Place(file, line), "includes the source " + earlier);
        return;
    }
    state.Add({SuggestState::Place(file, line),
               "includes the source " + earlier + ", which is merged after it",
               {"name " + earlier + " before " + later + " in --in"},
               earlier,
               later});
}

}  // namespace

void MovedIncludeRule::Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const {
    MacroValues values;
    for (const auto& owned : loaded.files.GetAllFiles()) {
        const File& file = *owned;
        for (std::size_t index = 0; index < file.scan.includes.size(); ++index) {
            const std::optional<Move> move = MovedIncludes::Moves(file, index, code);
            if (!move) {
                continue;
            }
            const std::size_t line = file.scan.includes[index].rawLine;
            const File& moved = *move->moved;
            const std::string movedPath = moved.path.ToString();
            switch (move->kind) {
                case Move::Kind::OUT_OF_BRACES:
                    if (MovedIncludes::AlsoAtFileLevel(loaded, moved, code)) {
                        break;
                    }
                    state.Inline(file, line, "includes " + movedPath + " inside braces", moved,
                                 code);
                    break;
                case Move::Kind::ABOVE_CODE: {
                    const std::string_view name =
                        MovedIncludes::UsedDeclaration(code, file, line, moved);
                    if (!name.empty()) {
                        state.Inline(file, line,
                                     "includes " + movedPath + " after declaring " +
                                         std::string(name) + ", which " + movedPath + " uses",
                                     moved, code);
                    }
                    break;
                }
                case Move::Kind::ABOVE_MACRO:
                    Macros(state, file, line, moved, code, values);
                    break;
                case Move::Kind::REPEATED:
                    // A file that cannot be opened adds nothing, however often it is read.
                    if (std::any_of(loaded.failures.begin(), loaded.failures.end(),
                                    [&moved](const ReadFailure& failure) {
                                        return failure.record == &moved;
                                    })) {
                        break;
                    }
                    state.Inline(
                        file, line,
                        "reads " + movedPath + " a second time, which has no include guard", moved,
                        code);
                    break;
                case Move::Kind::SOURCE_APART: {
                    // A source that uses what its includer declares above the include line
                    // is a part of the includer (a table, say), not a translation unit; so is
                    // one that is no input and is filled in by its includer's macros.
                    const std::string_view name =
                        MovedIncludes::UsedDeclaration(code, file, line, moved);
                    const std::string why =
                        !name.empty() ? "includes the source " + movedPath + " after declaring " +
                                            std::string(name) + ", which " + movedPath + " uses"
                                      : TextBelongsHere(state, loaded, file, line, moved, code);
                    if (!why.empty()) {
                        state.Inline(file, line, why, moved, code);
                    } else if (code.Before(file, moved)) {
                        SourceOrder(state, file, line, moved);
                    }
                    break;
                }
            }
        }
    }
}
