#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "OutputText.h"

// One merged output as a list of blocks: the texts the merge makes itself (banners, the first
// line) are kept here, the texts of the loaded files only referred to, so that nothing is
// copied before it is written.
class MergedText {
public:
    // A text made by the merge; it is copied in.
    void AddOwn(std::string_view text);
    // A text that the caller keeps alive until the output is written.
    void AddBorrowed(std::string_view text);

    // The blocks in order under the output's name. The views point into this object, which
    // must outlive the result.
    OutputText Blocks(std::string name) const;
    // All blocks joined into one text.
    std::string Joined() const;
    std::size_t Size() const { return size_; }

private:
    struct Piece {
        const char* borrowed;  // null for a piece of ownText_
        std::size_t offset;
        std::size_t length;
    };
    std::string ownText_;
    std::vector<Piece> pieces_;
    std::size_t size_ = 0;
};
