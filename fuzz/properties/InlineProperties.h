#pragma once

#include <string>
#include <string_view>

namespace fuzzprops {

// Draws from the input a source file and up to kMaxInlineFiles inline files that include
// each other along a random graph (some includes name files that do not exist), plants them
// in the folder (an absolute path, emptied first) and runs the tool on the source in this
// process. When an include circle of inline files can be reached from the source, the run
// must end in status 255 with "Fail! Inline files include each other! Path: " naming a file
// on such a circle. Otherwise it must end in status 0 with every inline file expanded once
// for every include path from the source to it (an X-macro file included twice is expanded
// twice), no include line left, and each missing file reported once as unable to open.
// Empty when the run is right, else what is wrong.
std::string CheckInlineExpansion(std::string_view input, const std::string& folder);

constexpr std::size_t kMaxInlineFiles = 6;

}  // namespace fuzzprops
