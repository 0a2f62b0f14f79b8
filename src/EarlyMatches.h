#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// LineDirectives::Annotate numbers each kept line at the first raw line after the previous
// match with the same text. The raw lines that could still be matched are kept here: every
// dropped line since the last kept line that matched itself, and the kept lines that matched
// earlier twins, as views of the scanned text.
class EarlyMatches {
public:
    // The raw line the kept line `number` is matched with.
    std::size_t Match(std::size_t number, std::string_view line) {
        for (std::size_t i = head_; i < lines_.size(); ++i) {
            if (lines_[i].text == line) {
                head_ = i + 1;
                const std::size_t matched = lines_[i].number;
                Add(number, line);
                return matched;
            }
        }
        Clear();
        return number;
    }

    void Add(std::size_t number, std::string_view line) { lines_.push_back({number, line}); }

private:
    struct Candidate {
        std::size_t number;
        std::string_view text;
    };

    void Clear() {
        lines_.clear();
        head_ = 0;
    }

    std::vector<Candidate> lines_;
    std::size_t head_ = 0;
};
