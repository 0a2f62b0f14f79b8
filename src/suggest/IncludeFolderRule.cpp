/*
 * Suggests -I folders for quoted includes that could not be opened. For each such include, the
 * folders above the includer's own are searched upward, up to the working folder, for one under
 * which the name is a file. Standard headers, folders already given, and duplicates are skipped.
 * The remaining suggestions go to AddTogether together with the trial.
 */
#include "suggest/IncludeFolderRule.h"

#include <algorithm>
#include <string>
#include <vector>
#include <utility>

#include "File.h"
#include "IncludeSearch.h"
#include "suggest/FileKinds.h"

namespace {

// The nearest folder above the includer's own, up to the working folder, under which the
// name leads to a file; empty when there is none, and for an includer outside the working
// folder (a system folder above it could hold anything).
std::string FolderAbove(const std::string& includer, const std::string& name) {
    // Absolute paths and paths starting with ../ are refused. So is an includer with no slash,
    // because its folder is empty and the loop below never runs.
    if (includer.empty() || includer.front() == '/' || includer.rfind("../", 0) == 0) {
        return std::string();
    }
    std::string folder = includer.substr(0, includer.rfind('/') == std::string::npos
                                                ? 0
                                                : includer.rfind('/'));
    // The includer's own folder is not tried. For "src/a/b.c" the folders tried are "src" and then
    // ".", and the loop stops after ".".
    while (!folder.empty() && folder != ".") {
        const std::size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
        if (IncludeSearch({Waypath::Path(folder)}).FindInFolders(name)) {
            return folder;
        }
    }
    return std::string();
}

}  // namespace

Trial IncludeFolderRule::Load(SuggestState& state, Trial trial) const {
    if (!trial.loaded) {
        return trial;
    }
    std::vector<Suggestion> folders;
    for (const ReadFailure& failure : trial.loaded->failures) {
        if (failure.kind != ReadFailure::Kind::INCLUDE || !failure.cannotOpen ||
            failure.includer == nullptr) {
            continue;
        }
        const auto& includes = failure.includer->scan.includes;
        const auto include =
            std::find_if(includes.begin(), includes.end(), [&failure](const IncludeRecord& line) {
                // Only a quoted include at the failing line is considered. Angle includes are not
                // searched relative to the includer.
                return line.rawLine == failure.includeLine && !line.angle;
            });
        if (include == includes.end() || FileKinds::IsStandardHeader(std::string(include->name))) {
            continue;
        }
        const std::string name(include->name);
        const std::string folder = FolderAbove(failure.includer->path.ToString(), name);
        const std::vector<std::string> args = {"-I", folder};
        // A folder already in the current -I list would not change the load, and the same -I is
        // suggested only once even when several includes need it.
        if (folder.empty() ||
            std::find(state.Current().includeDirs.begin(), state.Current().includeDirs.end(),
                      folder) != state.Current().includeDirs.end() ||
            std::any_of(folders.begin(), folders.end(),
                        [&args](const Suggestion& made) { return made.args == args; })) {
            continue;
        }
        folders.push_back({SuggestState::Place(*failure.includer, failure.includeLine),
                           "includes \"" + name + "\", which is " + folder + "/" + name, args,
                           {}, {}});
    }
    return state.AddTogether(std::move(folders), std::move(trial));
}
