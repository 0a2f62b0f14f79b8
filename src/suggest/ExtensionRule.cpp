/*
 * Turns each file whose extension is in no list into a suggestion, then reloads with it, until the
 * load names no such file. Depending on the extension and whether the file exists, a file becomes
 * a source or header extension, an inline extension, or a --keep of its name. An input file must
 * have a source extension. A repeated suggestion or a failed load ends the loop as a problem.
 */
#include "suggest/ExtensionRule.h"

#include <algorithm>

#include "suggest/FileKinds.h"

Trial ExtensionRule::Load(SuggestState& state, Trial trial) const {
    for (;;) {
        if (!trial.unknown) {
            // When the trial is not blocked by an unknown extension but no load came out at all,
            // the failure is recorded under "twofold" and the loop stops.
            if (trial.reached == Trial::Reached::NOT_LOADED && !trial.loaded) {
                state.Problem("twofold", "loading fails with \"" + trial.failure + "\"");
            }
            return trial;
        }
        const Loader::UnknownFile& unknown = *trial.unknown;
        const std::string path = unknown.path.ToString();
        const std::string extension = unknown.path.GetExtension();
        // An input has no includer and is placed by its own path. An included file is placed at
        // includer:line.
        const std::string place =
            unknown.includer.empty() ? path : unknown.includer + ":" + std::to_string(unknown.line);
        Suggestion suggestion{place, "", {}, {}, {}};
        const bool input = unknown.includer.empty();
        if (input && !FileKinds::IsSource(extension)) {
            state.Problem(path, "an input whose extension is in no list");
            return trial;
        }
        if (FileKinds::IsSource(extension) || FileKinds::IsHeader(extension)) {
            const bool source = FileKinds::IsSource(extension);
            const std::string option =
                source ? "--file-extensions-source" : "--file-extensions-header";
            suggestion.why = (input ? "" : "includes " + path + ", ") + "a " +
                             (source ? "source" : "header") + " whose extension is in no list";
            suggestion.args = {option};
            // When the user did not give the option, the current list is written out before the
            // new extension, so the suggested option names every extension.
            if (!state.Given(option)) {
                const std::vector<std::string>& list =
                    source ? state.Current().sourceExtensions : state.Current().headerExtensions;
                suggestion.args.insert(suggestion.args.end(), list.begin(), list.end());
            }
            suggestion.args.push_back(extension);
        } else if (!FileKinds::Exists(path) &&
                   (!FileKinds::IsInline(extension) ||
                    FileKinds::OptionalAt(unknown.includer, unknown.line))) {
            // The file is kept by its base name: "gen/table.xyz" becomes --keep table.xyz. An
            // inline extension reaches this branch only when the file is missing and its include
            // line is optional.
            const std::size_t slash = path.rfind('/');
            suggestion.why =
                "includes " + path + ", which does not exist and whose extension is in no list";
            suggestion.args = {"--keep",
                               slash == std::string::npos ? path : path.substr(slash + 1)};
        } else {
            suggestion.why = "includes " + path + ", whose text belongs where it is included";
            suggestion.args = {"--file-extensions-inline", extension};
        }
        // The same arguments would give the same load again, so a repeated suggestion ends the
        // loop as a problem instead of going round forever.
        if (state.Suggested(suggestion.args)) {
            state.Problem(place, trial.failure);
            return trial;
        }
        state.Add(std::move(suggestion));
        trial = Trial::Of(state.Current());
    }
}
