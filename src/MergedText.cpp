#include "MergedText.h"

void MergedText::AddOwn(std::string_view text) {
    // Consecutive own texts become one block.
    if (!pieces_.empty() && pieces_.back().borrowed == nullptr) {
        pieces_.back().length += text.size();
    } else {
        pieces_.push_back({nullptr, ownText_.size(), text.size()});
    }
    ownText_.append(text);
    size_ += text.size();
}

void MergedText::AddBorrowed(std::string_view text) {
    if (!text.empty()) {
        pieces_.push_back({text.data(), 0, text.size()});
        size_ += text.size();
    }
}

OutputText MergedText::Blocks(std::string name) const {
    OutputText output{std::move(name), {}};
    output.blocks.reserve(pieces_.size());
    for (const Piece& piece : pieces_) {
        const char* const start =
            piece.borrowed != nullptr ? piece.borrowed : ownText_.data() + piece.offset;
        output.blocks.emplace_back(start, piece.length);
    }
    return output;
}

std::string MergedText::Joined() const {
    std::string joined;
    joined.reserve(size_);
    for (const std::string_view block : Blocks({}).blocks) {
        joined.append(block);
    }
    return joined;
}
