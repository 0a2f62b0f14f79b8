#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "OutputText.h"

// One merged output as a list of blocks: the texts the merge makes itself (banners, the first
// line) are kept here, the texts of the loaded files only referred to, so that nothing is
// copied before it is written.
class MergedText {
public:
    // Room for this many blocks, so that a large output's list is allocated once.
    void Reserve(std::size_t blocks) { blocks_.reserve(blocks); }
    // A text made by the merge; it is copied in.
    void AddOwn(std::string_view text);
    // A text that the caller keeps alive until the output is written.
    void AddBorrowed(std::string_view text);

    // Hands the blocks over under the output's name, leaving none here. They point into this
    // object (and the borrowed texts), which must outlive the result.
    OutputText TakeBlocks(std::string name);
    // The blocks so far, good until the next change; for a text that is copied out at once.
    const std::vector<std::string_view>& Blocks() const { return blocks_; }

private:
    // Own texts are copied into chunks that never move, so blocks can point at them at once.
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity;
        std::size_t used;
    };
    // Chunks of 1 KiB, 2 KiB, ... up to 64 KiB.
    static constexpr std::size_t kFirstChunkBytes = 1024;
    static constexpr std::size_t kDoublings = 6;

    std::vector<Chunk> chunks_;
    std::vector<std::string_view> blocks_;
};
