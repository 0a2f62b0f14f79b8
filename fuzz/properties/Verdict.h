#pragma once

#include <string>
#include <string_view>

namespace fuzzprops {

// Collects the first broken property of one input; later checks are skipped once one has
// failed, so the message names the root cause rather than its consequences.
class Verdict {
public:
    bool Ok() const { return message_.empty(); }
    const std::string& Message() const { return message_; }

    void Expect(bool holds, const std::string& what) {
        if (Ok() && !holds) {
            message_ = what;
        }
    }

private:
    std::string message_;
};

// The bytes in double quotes, with control, quote, backslash and non-ASCII bytes as \xNN, so
// that a failure message can be read and pasted back.
std::string Quote(std::string_view text);

}  // namespace fuzzprops
