#include "JoinedText.h"

#include <algorithm>

namespace Waypath {

namespace {

constexpr std::string_view kCurrent = ".";
constexpr std::string_view kUp = "..";

}  // namespace

JoinedText::JoinedText(const Path& base)
    : root_(base.IsAbsolute() ? 1 : 0),
      plain_(std::all_of(base.pathSegments.begin(), base.pathSegments.end(),
                         [](const PathSegment& segment) {
                             return !segment.name.empty() && segment.name != kCurrent &&
                                    segment.name.find('/') == std::string::npos;
                         })) {
    if (plain_ && base.Size() > 0) {
        base_ = base.ToString();
    } else {
        base_.assign(root_, '/');
    }
}

bool JoinedText::Write(std::string_view text, std::string& out) const {
    if (!plain_ || !Path::forbiddenChars.empty() || text.empty() || text.front() == '/' ||
        text.find("//") != std::string_view::npos) {
        return false;
    }
    out.assign(base_);
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find('/', begin), text.size());
        const std::string_view piece = text.substr(begin, end - begin);
        begin = end + 1;
        if (piece == kCurrent) {
            continue;
        }
        // Every "/" past the root separates two segments, so the last segment starts after
        // the last one.
        const std::size_t slash = out.rfind('/');
        const std::size_t last = slash == std::string::npos ? 0 : slash + 1;
        if (piece == kUp) {
            if (out.size() > root_ && (root_ == 1 || std::string_view(out).substr(last) != kUp)) {
                // Drops the last segment with the "/" before it, but never the root.
                out.resize(std::max(root_, last == 0 ? 0 : last - 1));
                continue;
            }
            if (root_ == 1) {
                continue;  // ".." at the root stays at the root
            }
        }
        if (out.size() > root_) {
            out.push_back('/');
        }
        out.append(piece);
    }
    if (out.empty()) {
        out.assign(kCurrent);
    }
    return true;
}

std::string_view ExtensionOfText(std::string_view text) {
    const std::size_t slash = text.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? text : text.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : last.substr(dot + 1);
}

}  // namespace Waypath
