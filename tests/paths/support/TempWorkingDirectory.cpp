#include "support/TempWorkingDirectory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace PathsTest {

namespace {

constexpr const char* kMarker = "$ROOT";

}  // namespace

TempWorkingDirectory::TempWorkingDirectory() : previous_(fs::current_path().string()) {
    std::string pattern = (fs::temp_directory_path() / "waypath-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    root_ = fs::canonical(pattern).string();
    fs::create_directories(Cwd());
    if (chdir(Cwd().c_str()) != 0) {
        throw std::runtime_error("chdir failed for " + Cwd());
    }
}

TempWorkingDirectory::~TempWorkingDirectory() {
    if (chdir(previous_.c_str()) != 0) {
        ADD_FAILURE() << "could not return to " << previous_;
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string TempWorkingDirectory::Expand(const std::string& text) const {
    const std::string marker = kMarker;
    if (text.compare(0, marker.size(), marker) == 0) {
        return root_ + text.substr(marker.size());
    }
    return text;
}

std::vector<std::string> TempWorkingDirectory::Expand(
    const std::vector<std::string>& segments) const {
    if (segments.empty() || segments.front() != kMarker) {
        return segments;
    }
    std::vector<std::string> expanded;
    for (const fs::path& part : fs::path(root_).relative_path()) {
        expanded.push_back(part.string());
    }
    expanded.insert(expanded.end(), segments.begin() + 1, segments.end());
    return expanded;
}

}  // namespace PathsTest
