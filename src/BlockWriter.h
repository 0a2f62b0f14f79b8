#pragma once

#include <string_view>
#include <vector>

// Writes a text given as blocks that live elsewhere (banners, file contents) straight from
// their memory, without joining them into one string first.
class BlockWriter {
public:
    // Writes every block in order, however the system splits the writes. False with errno
    // set when a write fails.
    static bool WriteAll(int fd, const std::vector<std::string_view>& blocks);
};
