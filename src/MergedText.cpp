#include "MergedText.h"

#include <algorithm>
#include <cstring>
#include <utility>

void MergedText::AddOwn(std::string_view text) {
    if (text.empty()) {
        return;
    }
    if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < text.size()) {
        // Small outputs take small chunks; large ones soon reach the full chunk size. The
        // bytes are left uninitialised: only the copied texts are ever read.
        const std::size_t doublings = std::min<std::size_t>(chunks_.size(), kDoublings);
        const std::size_t step = kFirstChunkBytes << doublings;
        const std::size_t capacity = std::max(step, text.size());
        chunks_.push_back({std::unique_ptr<char[]>(new char[capacity]), capacity, 0});
    }
    Chunk& chunk = chunks_.back();
    char* const start = chunk.bytes.get() + chunk.used;
    std::memcpy(start, text.data(), text.size());
    chunk.used += text.size();
    // An own text right after the previous one in the same chunk extends its block.
    if (!blocks_.empty() && blocks_.back().data() + blocks_.back().size() == start) {
        blocks_.back() =
            std::string_view(blocks_.back().data(), blocks_.back().size() + text.size());
    } else {
        blocks_.emplace_back(start, text.size());
    }
}

void MergedText::AddBorrowed(std::string_view text) {
    if (!text.empty()) {
        blocks_.push_back(text);
    }
}

OutputText MergedText::TakeBlocks(std::string name) {
    return OutputText{std::move(name), std::move(blocks_)};
}
