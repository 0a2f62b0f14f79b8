/*
 * A test fixture: the constructor records the previous working directory, takes the root from
 * folder_, creates root/srv/proj and changes into it; the destructor changes back. Expand turns
 * the "$ROOT" marker in expected texts and segment lists into the real root.
 */
#include "support/TempWorkingDirectory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace PathsTest {

namespace {

constexpr const char* kMarker = "$ROOT";

}  // namespace

// root_ is initialised from folder_.Path(), which depends on folder_ being constructed first. A
// failed chdir throws, so no fixture exists without the new working directory.
TempWorkingDirectory::TempWorkingDirectory()
    : previous_(fs::current_path().string()), root_(folder_.Path()) {
    fs::create_directories(Cwd());
    if (chdir(Cwd().c_str()) != 0) {
        throw std::runtime_error("chdir failed for " + Cwd());
    }
}

// A failed return is reported with ADD_FAILURE rather than thrown, so the destructor never throws.
TempWorkingDirectory::~TempWorkingDirectory() {
    if (chdir(previous_.c_str()) != 0) {
        ADD_FAILURE() << "could not return to " << previous_;
    }
}

std::string TempWorkingDirectory::Expand(const std::string& text) const {
    const std::string marker = kMarker;
    // Only a marker at the very start is replaced; "a$ROOT" comes back unchanged.
    if (text.compare(0, marker.size(), marker) == 0) {
        return root_ + text.substr(marker.size());
    }
    return text;
}

std::vector<std::string> TempWorkingDirectory::Expand(
    const std::vector<std::string>& segments) const {
    // Only a list whose first entry is exactly the marker is expanded.
    if (segments.empty() || segments.front() != kMarker) {
        return segments;
    }
    std::vector<std::string> expanded;
    // relative_path drops the leading "/", so a root like "/tmp/x" yields "tmp" and "x", the same
    // names Path gives an absolute directory.
    for (const fs::path& part : fs::path(root_).relative_path()) {
        expanded.push_back(part.string());
    }
    expanded.insert(expanded.end(), segments.begin() + 1, segments.end());
    return expanded;
}

}  // namespace PathsTest
