#include "JoinedText.h"

#include <algorithm>
#include <cstring>

namespace Waypath {

namespace {

constexpr std::string_view kCurrent = ".";

// Where the last segment of a text form starts: after the last "/" past the root, since every
// such "/" separates two segments.
std::size_t LastSegment(const char* data, std::size_t size, std::size_t root) {
    while (size > root && data[size - 1] != '/') {
        --size;
    }
    return size;
}

// The length of the text form without its last segment and the "/" before it, never the root.
std::size_t WithoutLastSegment(const char* data, std::size_t size, std::size_t root) {
    const std::size_t last = LastSegment(data, size, root);
    return std::max(root, last == 0 ? 0 : last - 1);
}

bool EndsWithUp(const char* data, std::size_t size, std::size_t root) {
    const std::size_t last = LastSegment(data, size, root);
    return size - last == 2 && data[last] == '.' && data[last + 1] == '.';
}

// Whether the pieces of a text are all names: none empty (no doubled or final "/"), none "."
// or ".." (none starts with "." at all, to keep the test short).
bool OnlyNames(std::string_view text) {
    if (text.empty()) {
        return true;
    }
    if (text.front() == '.' || text.front() == '/' || text.back() == '/') {
        return false;
    }
    for (std::size_t at = 1; at + 1 < text.size(); ++at) {
        if (text[at] == '/' && (text[at + 1] == '/' || text[at + 1] == '.')) {
            return false;
        }
    }
    return true;
}

}  // namespace

JoinedText::JoinedText(const Path& base) {
    Reset(base);
}

void JoinedText::Reset(const Path& base) {
    root_ = base.IsAbsolute() ? 1 : 0;
    climbs_ = 0;
    ends_.clear();
    plain_ = std::all_of(base.pathSegments.begin(), base.pathSegments.end(),
                         [](const PathSegment& segment) { return segment.IsPlain(); });
    if (!plain_) {
        base_.assign(root_, '/');
        return;
    }
    // The text form, which plain segments give as they are, sized once and filled in place.
    std::size_t size = root_;
    for (const PathSegment& segment : base.pathSegments) {
        size += segment.name.size() + 1;
    }
    base_.resize(base.Size() > 0 ? size - 1 : size);
    char* const data = &base_[0];
    std::size_t length = root_;
    if (root_ == 1) {
        data[0] = '/';
    }
    for (std::size_t at = 0; at < base.Size(); ++at) {
        const std::string& name = base[at].name;
        if (at > 0) {
            data[length++] = '/';
        }
        std::memcpy(data + length, name.data(), name.size());
        length += name.size();
        ends_.push_back(length);
        if (root_ == 0 && name.size() == 2 && name[0] == '.' && name[1] == '.') {
            // Parsing puts ".." only before the names of a relative path; a base edited
            // otherwise is left to the path.
            plain_ = plain_ && climbs_ == at;
            climbs_ = at + 1;
        }
    }
}

bool JoinedText::Write(std::string_view text, std::string& out) const {
    if (!plain_ || !Path::forbiddenChars.empty() || text.empty() || text.front() == '/') {
        return false;
    }
    return WriteClimbAndNames(text, out) || WritePieces(text, out);
}

bool JoinedText::WriteClimbAndNames(std::string_view text, std::string& out) const {
    // Nearly every include climbs out of the folder and names a path below: the leading "."
    // and ".." pieces only drop segments of the base, and the names after them are copied
    // as they are.
    std::size_t kept = ends_.size();
    std::size_t begin = 0;
    while (begin < text.size() && text[begin] == '.') {
        const std::string_view rest = text.substr(begin);
        if (rest.size() == 1 || rest[1] == '/') {
            begin += 2;
            continue;
        }
        if (rest[1] != '.' || (rest.size() > 2 && rest[2] != '/')) {
            break;
        }
        if (kept > climbs_) {
            --kept;
        } else if (root_ == 0) {
            return false;  // climbing above a relative base keeps ".." segments
        }
        begin += 3;
    }
    const std::string_view names = text.substr(std::min(begin, text.size()));
    if (!OnlyNames(names)) {
        return false;
    }
    const std::size_t keep = kept > 0 ? ends_[kept - 1] : root_;
    const std::size_t slash = keep > root_ && !names.empty() ? 1 : 0;
    const std::size_t size = keep + slash + names.size();
    if (size == 0) {
        out.assign(kCurrent);
        return true;
    }
    out.resize(size);
    char* const data = &out[0];
    std::memcpy(data, base_.data(), keep);
    if (slash == 1) {
        data[keep] = '/';
    }
    std::memcpy(data + keep + slash, names.data(), names.size());
    return true;
}

bool JoinedText::WritePieces(std::string_view text, std::string& out) const {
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
            if (size > root_ && (root_ == 1 || !EndsWithUp(data, size, root_))) {
                size = WithoutLastSegment(data, size, root_);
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
