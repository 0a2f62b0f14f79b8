/*
 * Suggests --keep for a header when every include of it that the load dropped sits inside the
 * first branch of an #ifdef on a macro nothing defines. Load builds a CodeBase from the trial's
 * files and collects every macro name defined anywhere. That covers each file's #defines and
 * include guards, the -D options and the chosen compiler's own defines. SwitchAround then finds
 * the switch around each dropped include, and the suggestions go to AddTogether with the trial.
 */
#include "suggest/OptionalHeaderRule.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "File.h"
#include "suggest/CompilerCommand.h"

namespace {

// The macro of the innermost conditional block around `line` when that block is the first
// branch of "#ifdef X", "#if defined(X)" or "#if defined X" (the include guard left out);
// empty otherwise.
std::string SwitchAround(const CodeFacts& facts, std::size_t line) {
    struct Open {
        std::string macro;  // empty: a block of another kind, or past its first branch
    };
    std::vector<Open> open;
    // A file with a guard #define has its first opening directive skipped as the guard, so an
    // #ifdef wrapping the whole file is never taken as a switch.
    bool guard = facts.GuardDefineLine() != 0;
    for (const CodeDirective& directive : facts.Directives()) {
        // Only directives above the include line count, so the blocks still open there are the
        // ones around it.
        if (directive.line >= line) {
            break;
        }
        const std::string_view name = directive.name;
        if (name == "if" || name == "ifdef" || name == "ifndef") {
            if (guard) {
                guard = false;
                continue;
            }
            Open block;
            const std::string text = CodeFacts::CleanText(directive.rest);
            const std::vector<std::string_view> words = CodeFacts::IdentifiersIn(text);
            // "#ifdef USE_X" gives USE_X. "#if defined(A) && B" has three identifiers and gives
            // nothing, and "#if !defined(X)" is rejected by the '!' check.
            if (name == "ifdef" && words.size() == 1) {
                block.macro = std::string(words.front());
            } else if (name == "if" && words.size() == 2 && words.front() == "defined" &&
                       text.find_first_of("!&|") == std::string::npos) {
                block.macro = std::string(words.back());
            }
            open.push_back(block);
        } else if ((name == "else" || name == "elif") && !open.empty()) {
            // Past #else or #elif, the include no longer depends on the macro being defined.
            open.back().macro.clear();
        } else if (name == "endif" && !open.empty()) {
            open.pop_back();
        }
    }
    // Only the innermost open block decides; an include nested inside another condition within the
    // #ifdef gives nothing.
    return open.empty() ? std::string() : open.back().macro;
}

}  // namespace

Trial OptionalHeaderRule::Load(SuggestState& state, Trial trial) const {
    // When nothing was loaded, the trial passes through unchanged.
    if (!trial.loaded) {
        return trial;
    }
    CodeBase code(*trial.loaded);
    // Every macro some file defines, those given with -D and those the compiler defines.
    std::unordered_set<std::string> defined;
    for (const auto& file : trial.loaded->files.GetAllFiles()) {
        for (const CodeBase::MacroChange& change : code.ChangesBefore(*file, ~std::size_t(0))) {
            defined.emplace(change.name);
        }
        const std::size_t guard = code.Facts(*file).GuardDefineLine();
        for (const CodeDirective& directive : code.Facts(*file).Directives()) {
            // Guard macros count as defined, so an #ifdef on another header's guard is not taken
            // as an unset switch.
            if (directive.name == "define" && directive.line == guard) {
                const auto names = CodeFacts::IdentifiersIn(directive.rest);
                if (!names.empty()) {
                    defined.emplace(names.front());
                }
            }
        }
    }
    for (const std::string& define : state.Current().defines) {
        // "NAME=VALUE" keeps only NAME, while a define without '=' is kept whole.
        defined.insert(define.substr(0, define.find('=')));
    }
    for (std::string& define : CompilerCommand::Defines(CompilerCommand::Chosen(state.Current()))) {
        defined.insert(std::move(define));
    }
    std::vector<Suggestion> keeps;
    for (const HeaderFile* header : trial.loaded->files.GetAllHeaderFiles()) {
        std::string place;
        std::string why;
        bool onlyUnderSwitch = true;
        for (const auto& file : trial.loaded->files.GetAllFiles()) {
            for (const IncludeRecord& include : file->scan.includes) {
                // Only dropped includes of this header are weighed; a followed include of it does
                // not disqualify it.
                if (include.file != header || !include.Dropped()) {
                    continue;
                }
                const std::string macro = SwitchAround(code.Facts(*file), include.rawLine);
                // A name with a leading underscore is the compiler's or the platform's
                // (__cplusplus, _WIN32): the build may well define it.
                if (macro.empty() || macro.front() == '_' || defined.count(macro) != 0) {
                    // One dropped include outside such a switch is enough to rule the header out,
                    // whatever its other includes show.
                    onlyUnderSwitch = false;
                } else if (place.empty()) {
                    // The first qualifying include gives the place and the reason shown.
                    place = SuggestState::Place(*file, include.rawLine);
                    why = "includes " + header->path.ToString() + " only under #ifdef " + macro +
                          ", which no file defines";
                }
            }
        }
        // A header needs at least one qualifying include and no disqualifying one.
        if (onlyUnderSwitch && !place.empty()) {
            keeps.push_back({place, why, {"--keep", code.PatternFor(*header)}, {}, {}});
        }
    }
    return state.AddTogether(std::move(keeps), std::move(trial));
}
