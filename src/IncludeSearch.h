#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Waypath.h"

class FileDictionary;

// Resolves the text of an include to the path it is loaded by. The including file's folder
// comes first; the search folders of --include-dir are tried, in order, only when no file
// exists there. Without search folders the file system is never asked.
class IncludeSearch {
public:
    IncludeSearch() = default;
    explicit IncludeSearch(std::vector<Waypath::Path> searchFolders)
        : folders_(std::move(searchFolders)) {}
    // The --include-dir folders as given, each one below the working directory by its form
    // relative to it: a file found there is named as in any checkout of the tree.
    static IncludeSearch OfFolders(const std::vector<std::string>& folders,
                                   const FileDictionary& files);

    Waypath::Path Resolve(const Waypath::Path& directory, std::string_view includeText) const;
    // The text form of Resolve(directory, includeText), into `out`, from `directory`'s text
    // joins, where that needs neither the file system (no search folders) nor the path
    // itself; false otherwise. Most include lines need no more: the file they name is
    // loaded already, and its identity comes from this text.
    bool ResolvedText(const Waypath::JoinedText& directory, std::string_view includeText,
                      std::string& out) const;
    // The first search folder that holds a file of this name, joined with it; nothing when
    // none does (angle includes are looked for only there).
    std::optional<Waypath::Path> FindInFolders(std::string_view includeText) const;

private:
    std::vector<Waypath::Path> folders_;
};
