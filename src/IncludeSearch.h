#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "Waypath.h"

// Resolves the text of a quoted include to the path it is loaded by. The including file's
// folder comes first; the search folders of --include-dir are tried, in order, only when no
// file exists there. Without search folders the file system is never asked.
class IncludeSearch {
public:
    static void SetFolders(std::vector<Waypath::Path> searchFolders);

    static Waypath::Path Resolve(const Waypath::Path& directory, std::string_view includeText);
    // The first search folder that holds a file of this name, joined with it; nothing when
    // none does (angle includes are looked for only there).
    static std::optional<Waypath::Path> FindInFolders(std::string_view includeText);

private:
    static std::vector<Waypath::Path> folders;
};
