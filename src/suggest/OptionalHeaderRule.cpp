#include "suggest/OptionalHeaderRule.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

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
    bool guard = facts.GuardDefineLine() != 0;
    for (const CodeDirective& directive : facts.Directives()) {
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
            if (name == "ifdef" && words.size() == 1) {
                block.macro = std::string(words.front());
            } else if (name == "if" && words.size() == 2 && words.front() == "defined" &&
                       text.find_first_of("!&|") == std::string::npos) {
                block.macro = std::string(words.back());
            }
            open.push_back(block);
        } else if ((name == "else" || name == "elif") && !open.empty()) {
            open.back().macro.clear();
        } else if (name == "endif" && !open.empty()) {
            open.pop_back();
        }
    }
    return open.empty() ? std::string() : open.back().macro;
}

}  // namespace

Trial OptionalHeaderRule::Load(SuggestState& state, Trial trial) const {
    if (!trial.loaded) {
        return trial;
    }
    CodeBase code(*trial.loaded);
    // Every macro some file defines, and those given with -D.
    std::unordered_set<std::string> defined;
    for (const auto& file : trial.loaded->files.GetAllFiles()) {
        for (const CodeBase::MacroChange& change : code.ChangesBefore(*file, ~std::size_t(0))) {
            defined.emplace(change.name);
        }
        const std::size_t guard = code.Facts(*file).GuardDefineLine();
        for (const CodeDirective& directive : code.Facts(*file).Directives()) {
            if (directive.name == "define" && directive.line == guard) {
                const auto names = CodeFacts::IdentifiersIn(directive.rest);
                if (!names.empty()) {
                    defined.emplace(names.front());
                }
            }
        }
    }
    for (const std::string& define : state.Current().defines) {
        defined.insert(define.substr(0, define.find('=')));
    }
    // The compiler's own -D arguments: the build turns those switches on.
    const std::vector<std::string> compiler = CompilerCommand::Chosen(state.Current());
    for (std::size_t at = 0; at < compiler.size(); ++at) {
        std::string define;
        if (compiler[at] == "-D" && at + 1 < compiler.size()) {
            define = compiler[at + 1];
        } else if (compiler[at].rfind("-D", 0) == 0) {
            define = compiler[at].substr(2);
        }
        if (!define.empty()) {
            defined.insert(define.substr(0, define.find('=')));
        }
    }
    std::vector<Suggestion> keeps;
    for (const HeaderFile* header : trial.loaded->files.GetAllHeaderFiles()) {
        std::string place;
        std::string why;
        bool onlyUnderSwitch = true;
        for (const auto& file : trial.loaded->files.GetAllFiles()) {
            for (const IncludeRecord& include : file->scan.includes) {
                if (include.file != header || !include.Dropped()) {
                    continue;
                }
                const std::string macro = SwitchAround(code.Facts(*file), include.rawLine);
                // A name with a leading underscore is the compiler's or the platform's
                // (__cplusplus, _WIN32): the build may well define it.
                if (macro.empty() || macro.front() == '_' || defined.count(macro) != 0) {
                    onlyUnderSwitch = false;
                } else if (place.empty()) {
                    place = SuggestState::Place(*file, include.rawLine);
                    why = "includes " + header->path.ToString() + " only under #ifdef " + macro +
                          ", which no file defines";
                }
            }
        }
        if (onlyUnderSwitch && !place.empty()) {
            keeps.push_back({place, why, {"--keep", code.PatternFor(*header)}, {}, {}});
        }
    }
    if (keeps.empty()) {
        return trial;
    }
    Options kept = state.Current();
    for (const Suggestion& keep : keeps) {
        SuggestState::Apply(kept, keep);
    }
    Trial after = Trial::Of(kept);
    if (after.reached < trial.reached) {
        return trial;
    }
    for (Suggestion& keep : keeps) {
        state.Add(std::move(keep));
    }
    return after;
}
