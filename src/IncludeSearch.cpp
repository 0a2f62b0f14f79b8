#include "IncludeSearch.h"

#include <sys/stat.h>

#include <string>

#include "FileDictionary.h"
#include "StringTools.h"

namespace {

// A folder of that name is no header, whatever its name looks like.
bool NamesExistingFile(const Waypath::Path& path) {
    const std::string text = path.ToString();
    if (text.find('\0') != std::string::npos) {
        return false;  // the system would look up only the part before it
    }
    struct stat info {};
    return ::stat(text.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The include text with runs of slashes collapsed. Most texts hold none and are used as they
// are; another is collapsed into `storage`.
std::string_view WithoutSlashRuns(std::string_view includeText, std::string& storage) {
    if (includeText.find("//") == std::string_view::npos) {
        return includeText;
    }
    storage = StringTools::CollapseSlashes(includeText);
    return storage;
}

}  // namespace

IncludeSearch IncludeSearch::OfFolders(const std::vector<std::string>& folders,
                                       const FileDictionary& files) {
    std::vector<Waypath::Path> paths;
    paths.reserve(folders.size());
    for (const std::string& folder : folders) {
        Waypath::Path given(StringTools::CollapseSlashes(folder));
        // A folder outside the working directory stays as written.
        Waypath::Path below(files.IdentityOf(given));
        paths.push_back(below.IsAbsolute() ? std::move(given) : std::move(below));
    }
    return IncludeSearch(std::move(paths));
}

Waypath::Path IncludeSearch::Resolve(const Waypath::Path& directory,
                                     std::string_view includeText) const {
    std::string storage;
    const std::string_view text = WithoutSlashRuns(includeText, storage);
    Waypath::Path lexical = directory.Joined(text);
    if (folders_.empty() || NamesExistingFile(lexical)) {
        return lexical;
    }
    for (const Waypath::Path& folder : folders_) {
        Waypath::Path candidate = folder.Joined(text);
        if (NamesExistingFile(candidate)) {
            return candidate;
        }
    }
    // Not found anywhere: the run goes on as without search folders and reports the file
    // that cannot be opened under the name the include suggests.
    return lexical;
}

bool IncludeSearch::ResolvedText(const Waypath::JoinedText& directory, std::string_view includeText,
                                 std::string& out) const {
    if (!folders_.empty()) {
        return false;
    }
    // The join refuses a text with a run of slashes; only then is it collapsed.
    if (directory.Write(includeText, out)) {
        return true;
    }
    std::string storage;
    const std::string_view text = WithoutSlashRuns(includeText, storage);
    return text.size() != includeText.size() && directory.Write(text, out);
}

std::optional<Waypath::Path> IncludeSearch::FindInFolders(std::string_view includeText) const {
    std::string storage;
    const std::string_view text = WithoutSlashRuns(includeText, storage);
    for (const Waypath::Path& folder : folders_) {
        Waypath::Path candidate = folder.Joined(text);
        if (NamesExistingFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}
