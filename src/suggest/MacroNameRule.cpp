#include "suggest/MacroNameRule.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "File.h"
#include "FileLocalNames.h"
#include "Merger.h"
#include "suggest/FileKinds.h"

namespace {

// The names the file declares, each with its line: what DeclaredBefore finds, and the
// enumerators of its enums.
std::unordered_map<std::string_view, std::size_t> Declared(const CodeFacts& facts) {
    std::unordered_map<std::string_view, std::size_t> names;
    const std::vector<CodeToken>& tokens = facts.Tokens();
    for (const std::string_view name : facts.DeclaredBefore(~std::size_t(0))) {
        const auto token = std::find_if(tokens.begin(), tokens.end(),
                                        [name](const CodeToken& t) { return t.text == name; });
        names.emplace(name, token == tokens.end() ? 0 : token->line);
    }
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        if (tokens[at].text != "enum") {
            continue;
        }
        std::size_t open = at + 1;
        while (open < tokens.size() && tokens[open].text != "{" && tokens[open].text != ";") {
            ++open;
        }
        if (open == tokens.size() || tokens[open].text != "{") {
            continue;
        }
        // An enumerator stands right after the brace or a comma at the enum's own depth.
        std::size_t depth = 0;
        for (std::size_t item = open; item < tokens.size(); ++item) {
            const std::string_view text = tokens[item].text;
            if (text == "{" || text == "(") {
                ++depth;
            } else if (text == "}" || text == ")") {
                if (--depth == 0) {
                    break;
                }
            } else if (depth == 1 && tokens[item].kind == CodeToken::Kind::IDENTIFIER &&
                       (tokens[item - 1].text == "{" || tokens[item - 1].text == ",")) {
                names.emplace(text, tokens[item].line);
            }
        }
    }
    return names;
}

// Where each header stands in the merged header, or nothing when the headers have no order.
std::unordered_map<const File*, std::size_t> MergePositions(const LoadResult& loaded) {
    std::unordered_map<const File*, std::size_t> positions;
    std::vector<const HeaderFile*> order;
    if (!Merger::OrderHeaders(loaded.files, order)) {
        for (std::size_t at = 0; at < order.size(); ++at) {
            positions.emplace(order[at], at);
        }
    }
    return positions;
}

// Whether the macro of `header` reaches a use of `name` that the ordinary build never
// renames: the declaration of `declarer` when the merge puts it below the macro, or any other
// file below the macro that mentions the name without reaching the macro's header. A
// declaration above the macro that only files reaching the header use keeps its meaning.
bool RenamesAUse(CodeBase& code, const std::unordered_map<const File*, std::size_t>& positions,
                 const File& header, const File& declarer, std::string_view name) {
    const auto at = [&positions](const File& file) {
        const auto found = positions.find(&file);
        return found == positions.end() ? ~std::size_t(0) : found->second;
    };
    if (at(header) == ~std::size_t(0) || at(declarer) > at(header)) {
        return true;
    }
    for (const auto& owned : code.Loaded().files.GetAllFiles()) {
        const File& file = *owned;
        if (&file == &header || &file == &declarer ||
            (file.type == HEADER && at(file) < at(header)) || code.Reaches(file, header)) {
            continue;
        }
        if (code.Facts(file).IdentifiersUsed().count(name) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MacroNameRule::Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const {
    // The macros --isolate keeps away from what they would rename, found only when a clash
    // is (the analysis walks every source's includes).
    std::optional<FileLocalNames::Advice> isolated;
    const auto handledByIsolate = [&](const File& header, std::string_view macro) {
        if (!state.Current().isolate) {
            return false;
        }
        if (!isolated) {
            isolated = FileLocalNames::Advise(state.Current(), code);
        }
        return std::any_of(isolated->renames.begin(), isolated->renames.end(),
                           [&](const FileLocalNames::MacroRename& rename) {
                               return rename.header == &header && rename.macro == macro;
                           });
    };
    // Found only when a clash is.
    std::optional<std::unordered_map<const File*, std::size_t>> positions;
    const std::vector<HeaderFile*>& headers = loaded.files.GetAllHeaderFiles();
    // What each header declares, made once: a large code base has many headers to compare.
    std::vector<std::unordered_map<std::string_view, std::size_t>> declared;
    declared.reserve(headers.size());
    for (const HeaderFile* header : headers) {
        declared.push_back(Declared(code.Facts(*header)));
    }
    for (const HeaderFile* header : headers) {
        // The macros the header leaves defined.
        std::vector<CodeBase::MacroChange> defined;
        for (CodeBase::MacroChange& change : code.ChangesBefore(*header, ~std::size_t(0))) {
            defined.erase(std::remove_if(defined.begin(), defined.end(),
                                         [&change](const CodeBase::MacroChange& earlier) {
                                             return earlier.name == change.name;
                                         }),
                          defined.end());
            if (!change.undef) {
                defined.push_back(std::move(change));
            }
        }
        for (std::size_t index = 0; index < headers.size() && !defined.empty(); ++index) {
            const HeaderFile* other = headers[index];
            if (other == header) {
                continue;
            }
            // The cheap test first; whether either reaches the other only for a name in common.
            for (const CodeBase::MacroChange& change : defined) {
                const auto name = declared[index].find(change.name);
                // Either side under a condition may be a platform's or a mode's, which the
                // other's never meets.
                if (name == declared[index].end() ||
                    code.Facts(*other).MacrosRead().count(change.name) != 0 ||
                    FileKinds::InConditionalBlock(code.Facts(*header), change.line) ||
                    FileKinds::InConditionalBlock(code.Facts(*other), name->second) ||
                    code.Reaches(*other, *header) || code.Reaches(*header, *other) ||
                    handledByIsolate(*header, change.name)) {
                    continue;
                }
                if (!positions) {
                    positions = MergePositions(loaded);
                }
                if (!RenamesAUse(code, *positions, *header, *other, change.name)) {
                    continue;
                }
                state.Problem(SuggestState::Place(*header, change.line),
                              "defines " + std::string(change.name) + ", a name that " +
                                  SuggestState::Place(*other, name->second) +
                                  " declares without reaching " + header->path.ToString());
                break;
            }
        }
    }
}
