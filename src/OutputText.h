#pragma once

#include <string>
#include <string_view>
#include <vector>

// One output file as the merge produces it: the name to write (used as given) and its bytes
// as blocks in order, each pointing into memory that the caller keeps alive while it is
// written (banners, the kept text of the loaded files).
struct OutputText {
    std::string name;
    std::vector<std::string_view> blocks;
};
