#include "JoinedText.h"

#include <algorithm>
#include <cstring>

namespace Waypath {

namespace {

constexpr std::string_view kCurrent = ".";

}  // namespace

JoinedText::JoinedText(const Path& base) {
    Reset(base);
}

void JoinedText::Reset(const Path& base) {
    root_ = base.IsAbsolute() ? 1 : 0;
    plain_ = std::all_of(base.pathSegments.begin(), base.pathSegments.end(),
                         [](const PathSegment& segment) { return segment.IsPlain(); });
    base_.assign(root_, '/');
    if (!plain_) {
        return;
    }
    // The text form, which plain segments give as they are.
    for (std::size_t at = 0; at < base.Size(); ++at) {
        if (at > 0) {
            base_.push_back('/');
        }
        base_.append(base[at].name);
    }
}

bool JoinedText::Write(std::string_view text, std::string& out) const {
    if (!plain_ || !Path::forbiddenChars.empty() || text.empty() || text.front() == '/') {
        return false;
    }
    // The joined text is never longer than the base, a "/" and the text; it is written in
    // place and cut to its length at the end.
    out.resize(base_.size() + 1 + text.size());
    char* const data = &out[0];
    std::memcpy(data, base_.data(), base_.size());
    std::size_t size = base_.size();
    const char* in = text.data();
    const char* const end = in + text.size();
    while (in != end) {
        // Each piece is copied where it would stand, after a "/" when there are segments,
        // and then kept there or given up.
        const std::size_t start = size + (size > root_ ? 1 : 0);
        char* const piece = data + start;
        char* at = piece;
        while (in != end && *in != '/') {
            *at++ = *in++;
        }
        if (in != end) {
            ++in;
        }
        const auto length = static_cast<std::size_t>(at - piece);
        if (length == 0) {
            return false;  // a doubled "/": the text is rejected
        }
        if (piece[0] == '.' && (length == 1 || (length == 2 && piece[1] == '.'))) {
            if (length == 1) {
                continue;
            }
            // Every "/" past the root separates two segments, so the last segment starts
            // after the last one.
            std::size_t last = size;
            while (last > root_ && data[last - 1] != '/') {
                --last;
            }
            const bool climbed = size - last == 2 && data[last] == '.' && data[last + 1] == '.';
            if (size > root_ && (root_ == 1 || !climbed)) {
                // Drops the last segment with the "/" before it, but never the root.
                size = std::max(root_, last == 0 ? 0 : last - 1);
                continue;
            }
            if (root_ == 1) {
                continue;  // ".." at the root stays at the root
            }
        }
        if (size > root_) {
            data[size] = '/';
        }
        size = start + length;
    }
    if (size == 0) {
        out.assign(kCurrent);
    } else {
        out.resize(size);
    }
    return true;
}

std::string_view ExtensionOfText(std::string_view text) {
    for (std::size_t at = text.size(); at > 0 && text[at - 1] != '/'; --at) {
        if (text[at - 1] == '.') {
            return text.substr(at);
        }
    }
    return std::string_view();
}

}  // namespace Waypath
