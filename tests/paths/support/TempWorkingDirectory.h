#pragma once

#include <string>
#include <vector>

#include "support/ToolRun.h"

namespace PathsTest {

// Creates <tmp folder>/srv/proj and makes it the working directory; restores the previous
// working directory and removes the tree on destruction.
class TempWorkingDirectory {
public:
    TempWorkingDirectory();
    ~TempWorkingDirectory();
    TempWorkingDirectory(const TempWorkingDirectory&) = delete;
    TempWorkingDirectory& operator=(const TempWorkingDirectory&) = delete;

    // Canonical absolute text of the temporary root (the working directory's
    // grandparent).
    const std::string& Root() const { return root_; }
    std::string Cwd() const { return root_ + "/srv/proj"; }

    // Replaces a leading "$ROOT" with Root().
    std::string Expand(const std::string& text) const;
    // Expands a segment list whose first entry may be "$ROOT" into the
    // segments of Root().
    std::vector<std::string> Expand(const std::vector<std::string>& segments) const;

private:
    e2e::TempDir folder_;
    std::string previous_;
    std::string root_;
};

}  // namespace PathsTest
