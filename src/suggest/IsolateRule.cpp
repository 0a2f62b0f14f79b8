/*
 * Suggests --isolate when sources would clash once merged into one translation unit, and adds the
 * suggestions that --isolate then needs. Look asks FileLocalNames for advice on the current
 * options and drops the macro renames that an inlined header or the source's own directives
 * already settle. It stops unless a clash remains and an order was found. It then adds one
 * --isolate suggestion, placed at the first clash or else the first rename. It names public
 * headers for --in when no header is an input, and asks for each renamed source to be merged
 * before the first source that reaches the renaming header.
 */
#include "suggest/IsolateRule.h"

#include <algorithm>
#include <string>

#include "File.h"
#include "FileLocalNames.h"
#include "StringTools.h"

namespace {

// The line of the source's file-local definition of `name`; the file's first line when the
// declaration is not one the code facts list (a type in an unnamed namespace, say).
std::size_t DefinitionLine(CodeBase& code, const File& source, std::string_view name) {
    // The search is linear by name, so when a name is listed twice the first listed definition
    // gives the line.
    const std::vector<CodeFacts::Definition> definitions =
        code.Facts(source).FileLocalDefinitions();
    const auto found =
        std::find_if(definitions.begin(), definitions.end(),
                     [name](const CodeFacts::Definition& definition) { return definition.name == name; });
    return found == definitions.end() ? 1 : found->line;
}

// The loop keeps overwriting, so the result is the last #define of the macro in the header. With a
// define at 10, an #undef at 20 and a define at 30, it gives 30; it gives 1 when the header only
// undefines the macro.
std::size_t MacroLine(CodeBase& code, const File& header, std::string_view macro) {
    std::size_t line = 1;
    // ~std::size_t(0) is the largest line, so every change in the whole file counts.
    for (const CodeBase::MacroChange& change : code.ChangesBefore(header, ~std::size_t(0))) {
        if (change.name == macro && !change.undef) {
            line = change.line;
        }
    }
    return line;
}

// The undef flag is not checked, so an #undef of the macro counts as much as a #define.
bool ChangesMacro(CodeBase& code, const File& source, std::string_view macro) {
    const std::vector<CodeBase::MacroChange> changes = code.ChangesBefore(source, ~std::size_t(0));
    return std::any_of(changes.begin(), changes.end(),
                        [macro](const CodeBase::MacroChange& change) { return change.name == macro; });
}

// Any clash takes precedence over the renames. renames.front() is read unchecked when clashes is
// empty, so the advice passed in must hold at least one of the two.
Suggestion IsolateSuggestion(const FileLocalNames::Advice& advice, CodeBase& code) {
    if (!advice.clashes.empty()) {
        const FileLocalNames::Clash& clash = advice.clashes.front();
        const File& source = *clash.fileLocalIn.front();
        // The suggestion is placed in the first source listed for the clashing name.
        return {SuggestState::Place(source, DefinitionLine(code, source, clash.name)),
                "defines the file-local name " + std::string(clash.name) +
                    ", which another source defines too",
                {"--isolate"},
                {},
                {}};
    }
    const FileLocalNames::MacroRename& rename = advice.renames.front();
    // The text shortens when the declaring file is itself the source that sees the name: "X
    // declares" rather than "X declares and Y sees".
    return {SuggestState::Place(*rename.header, MacroLine(code, *rename.header, rename.macro)),
            "defines " + std::string(rename.macro) + ", a name that " +
                rename.declarer->path.ToString() +
                (rename.declarer == rename.source
                     ? std::string(" declares")
                     : " declares and " + rename.source->path.ToString() + " sees") +
                " without reaching " + rename.header->path.ToString(),
            {"--isolate"},
            {},
            {}};
}

// Tests whether path lies strictly below folder, matching whole path components. With folder
// "src/lib", "src/lib/a.h" matches, but "src/library/a.h" and "src/lib" itself do not. A folder
// already ending in '/' needs only the prefix test.
bool Within(const std::string& folder, const std::string& path) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || path[folder.size()] == '/');
}

}  // namespace

std::vector<Suggestion> IsolateRule::PublicHeaders(const Options& options,
                                                   const LoadResult& loaded) {
    std::vector<Suggestion> named;
    const std::vector<std::string>& inputs = options.inputs;
    const auto isInput = [&inputs](const File& file) {
        return std::find(inputs.begin(), inputs.end(), file.path.ToString()) != inputs.end();
    };
    const std::vector<HeaderFile*>& headers = loaded.files.GetAllHeaderFiles();
    const std::vector<SourceFile*>& sources = loaded.files.GetAllSourceFiles();
    // Nothing is named unless a source is loaded, the first loaded source is named in the inputs,
    // and no loaded header is.
    if (sources.empty() || !isInput(*sources.front()) ||
        std::any_of(headers.begin(), headers.end(),
                    [&isInput](const HeaderFile* header) { return isInput(*header); })) {
        return named;
    }
    const std::string first = sources.front()->path.ToString();
    for (const HeaderFile* header : headers) {
        // Both the header path and each -I folder are made absolute, so relative and absolute
        // spellings compare alike.
        const std::string path = header->path.ToAbsolute().ToString();
        for (const std::string& folder : options.includeDirs) {
            const Waypath::Path absolute =
                Waypath::Path(StringTools::CollapseSlashes(folder)).ToAbsolute();
            if (Within(absolute.ToString(), path)) {
                const std::string shown = header->path.ToString();
                named.push_back({shown,
                                 "a header under the -I folder " + folder +
                                     ", which --isolate would keep out of the merged header",
                                 {"name " + shown + " before " + first + " in --in"},
                                 shown,
                                 first});
                // One suggestion per header, however many of the -I folders contain it.
                break;
            }
        }
    }
    return named;
}

void IsolateRule::Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const {
    // Once --isolate is in the current options, this rule has nothing left to add.
    if (state.Current().isolate) {
        return;
    }
    FileLocalNames::Advice advice = FileLocalNames::Advise(state.Current(), code);
    // A header an earlier rule inlines already stays with the sources that include it, and a
    // source that defines or undefines the name itself handles it as a macro.
    advice.renames.erase(
        std::remove_if(advice.renames.begin(), advice.renames.end(),
                       [&state, &code](const FileLocalNames::MacroRename& rename) {
                           // Each call runs on every remaining rename, and a true result removes
                           // that rename before NeedsIsolate and the placement see the advice.
                           return state.Inlined(code.PatternFor(*rename.header)) ||
                                  ChangesMacro(code, *rename.source, rename.macro);
                       }),
        advice.renames.end());
    // Without an order that keeps every renaming macro away from what it renames, --isolate
    // is no answer; the rules after this one name the clashes as problems.
    if (!advice.NeedsIsolate() || !advice.orderFound) {
        return;
    }
    state.Add(IsolateSuggestion(advice, code));
    // The public headers are judged against the options as they stand after the --isolate
    // suggestion has been added.
    for (Suggestion& header : PublicHeaders(state.Current(), loaded)) {
        state.Add(std::move(header));
    }
    const std::vector<SourceFile*>& sources = loaded.files.GetAllSourceFiles();
    for (const FileLocalNames::MacroRename& rename : advice.renames) {
        const auto firstUser = std::find_if(
            sources.begin(), sources.end(),
            [&code, &rename](const SourceFile* source) { return code.Reaches(*source, *rename.header); });
        // The first source in load order that reaches the header must come before the renamed
        // source. With sources a.c then b.c, where a.c reaches h.h and h.h's macro renames a name
        // b.c sees, b.c is asked to merge before a.c.
        if (firstUser != sources.end() && code.Before(**firstUser, *rename.source)) {
            state.MergedBefore(*rename.source, **firstUser,
                               "sees a name that " + std::string(rename.macro) + " of " +
                                   rename.header->path.ToString() + " renames, and " +
                                   (*firstUser)->path.ToString() +
                                   " brings that header in before it");
        }
    }
}
