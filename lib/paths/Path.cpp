#include "Path.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "WaypathStringtools.h"

namespace Waypath {

std::string Path::forbiddenChars;

namespace {

constexpr std::string_view kCurrent = ".";
constexpr std::string_view kUp = "..";
constexpr std::string_view kHere = "./";

std::size_t CountSlashes(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '/'));
}

// The validity rule, fed a text in chunks so a path's text form can be checked
// without building it. A leading "/" is exempt from the forbidden characters;
// a "/" directly after another "/" never is.
class TextCheck {
public:
    explicit TextCheck(const std::string& forbidden) : forbidden_(forbidden) {}

    void Feed(std::string_view chunk) {
        if (forbidden_.empty()) {
            FeedWithoutForbidden(chunk);
            return;
        }
        for (const char c : chunk) {
            if (rejected_) {
                return;
            }
            if (length_ == 0) {
                first_ = c;
            } else if (c == '/' && previous_ == '/') {
                rejected_ = true;
            }
            const bool exempt = length_ == 0 && c == '/';
            if (!exempt && !forbidden_.empty() &&
                forbidden_.find(Internal::Stringtools::LowerByte(c)) != std::string::npos) {
                rejected_ = true;
            }
            previous_ = c;
            ++length_;
        }
    }

    bool Valid() const { return length_ > 0 && !rejected_; }
    bool Absolute() const { return length_ > 0 && first_ == '/'; }

private:
    // Without forbidden characters only a doubled "/" rejects a text: the chunk is searched
    // for one, and for a "/" that doubles the one the previous chunk ended with, as a whole.
    void FeedWithoutForbidden(std::string_view chunk) {
        if (rejected_ || chunk.empty()) {
            return;
        }
        if (length_ == 0) {
            first_ = chunk.front();
        }
        rejected_ = (length_ > 0 && chunk.front() == '/' && previous_ == '/') ||
                    std::adjacent_find(chunk.begin(), chunk.end(), [](char left, char right) {
                        return left == '/' && right == '/';
                    }) != chunk.end();
        previous_ = chunk.back();
        length_ += chunk.size();
    }

    const std::string& forbidden_;
    std::size_t length_ = 0;
    char first_ = '\0';
    char previous_ = '\0';
    bool rejected_ = false;
};

}  // namespace

Path::Path() : Path(GetCurrentWorkingDirectoryAsString()) {}

Path::Path(const std::string& text) {
    if (!IsPathValid(text)) {
        isValid = false;
        return;
    }
    Initialize(text);
}

Path::Path(const char* text) : Path(text != nullptr ? std::string(text) : std::string()) {}

Path::Path(std::vector<PathSegment> segments, bool valid, bool absolute)
    : pathSegments(std::move(segments)), isValid(valid), isAbsolute(absolute) {}

void Path::operator=(const Path& other) {
    isValid = other.isValid;
    isAbsolute = other.isAbsolute;
    pathSegments = other.pathSegments;
}

void Path::operator=(Path&& other) noexcept {
    isValid = other.isValid;
    isAbsolute = other.isAbsolute;
    pathSegments = std::move(other.pathSegments);
}

void Path::Initialize(const std::string& text) {
    isAbsolute = IsPathAbsolute(text);
    if (!isAbsolute) {
        if (text == kCurrent || text == kHere) {
            *this = GetCurrentWorkingDirectory();
            return;
        }
        if (text.size() > kHere.size() && text.compare(0, kHere.size(), kHere) == 0) {
            *this = GetCurrentWorkingDirectory();
            NavigateText(std::string_view(text).substr(kHere.size()));
            return;
        }
    }
    const std::string_view pieces = std::string_view(text).substr(isAbsolute ? 1 : 0);
    // Every "/" closes one piece, and the characters after the last one form
    // one more piece when there are any.
    const bool openLastPiece = !pieces.empty() && pieces.back() != '/';
    pathSegments.reserve(CountSlashes(pieces) + (openLastPiece ? 1 : 0));
    ApplyPieces(pieces);
}

bool Path::IsPathValid(const std::string& text) {
    return IsTextValid(text);
}

bool Path::IsTextValid(std::string_view text) {
    TextCheck check(forbiddenChars);
    check.Feed(text);
    return check.Valid();
}

bool Path::IsPathAbsolute(const std::string& text) {
    return !text.empty() && text[0] == '/';
}

void Path::InterpretPathSegmentFromStr(const std::string& piece) {
    ApplyPiece(piece);
}

void Path::ApplyPiece(std::string_view piece) {
    if (piece == kCurrent) {
        return;
    }
    if (piece == kUp) {
        if (isAbsolute) {
            // ".." at the root stays at the root.
            if (!pathSegments.empty()) {
                pathSegments.pop_back();
            }
        } else if (pathSegments.empty() || pathSegments.back().name == kUp) {
            pathSegments.emplace_back(std::string(kUp));
        } else {
            pathSegments.pop_back();
        }
        return;
    }
    pathSegments.emplace_back(piece);
}

void Path::ApplyPieces(std::string_view text) {
    // Grow at most once, and only when a piece actually needs room: joining a
    // directory with a name or climbing by ".." then costs no reallocation.
    bool grew = false;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find('/', begin), text.size());
        const std::string_view piece = text.substr(begin, end - begin);
        if (!grew && pathSegments.size() == pathSegments.capacity() && piece != kCurrent &&
            piece != kUp) {
            pathSegments.reserve(pathSegments.size() + 1 + CountSlashes(text.substr(end)));
            grew = true;
        }
        ApplyPiece(piece);
        begin = end + 1;
    }
    if (grew) {
        pathSegments.shrink_to_fit();
    }
}

bool Path::Navigate(const std::string& text) {
    return NavigateText(text);
}

bool Path::NavigateText(std::string_view text) {
    if (!IsTextValid(text)) {
        return false;
    }
    if (text.front() == '/') {
        *this = Path(std::string(text));
        return true;
    }
    ApplyPieces(text);
    ReEvaluate();
    return true;
}

void Path::ReEvaluate() {
    TextCheck check(forbiddenChars);
    EmitText([&check](std::string_view chunk) { check.Feed(chunk); });
    if (!check.Valid()) {
        isValid = false;
        return;
    }
    isAbsolute = check.Absolute();
}

template <typename Sink>
void Path::EmitText(Sink&& sink) const {
    if (pathSegments.empty()) {
        sink(isAbsolute ? std::string_view("/") : kCurrent);
        return;
    }
    if (isAbsolute) {
        sink(std::string_view("/"));
    }
    const std::size_t last = pathSegments.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        const std::string& name = pathSegments[i].name;
        // Only an in-place edit can leave a "." segment; it writes nothing at all.
        if (name == kCurrent) {
            continue;
        }
        sink(std::string_view(name));
        if (i != last) {
            sink(std::string_view("/"));
        }
    }
}

std::size_t Path::Strlen() const {
    std::size_t length = 0;
    EmitText([&length](std::string_view chunk) { length += chunk.size(); });
    return length;
}

std::string Path::ToString() const {
    // Sized once and filled in place: appending chunk by chunk cost more than the copying.
    std::string text(Strlen(), '\0');
    char* out = text.data();
    EmitText([&out](std::string_view chunk) {
        std::memcpy(out, chunk.data(), chunk.size());
        out += chunk.size();
    });
    return text;
}

std::string Path::GetCurrentWorkingDirectoryAsString() {
    char buffer[1024];
    if (getcwd(buffer, sizeof buffer) == nullptr) {
        return std::string();
    }
    return std::string(buffer);
}

Path Path::GetCurrentWorkingDirectory() {
    return Path(GetCurrentWorkingDirectoryAsString());
}

bool Path::operator==(const Path& other) const {
    return ToString() == other.ToString();
}

bool Path::operator!=(const Path& other) const {
    return !(*this == other);
}

Path Path::Parent() const {
    // Every record of a loaded file keeps its folder. Where ".." drops a segment of a path
    // whose text form needs no check, the parent is the other segments as they are.
    if (!pathSegments.empty() && (isAbsolute || pathSegments.back().name != kUp) &&
        forbiddenChars.empty() &&
        std::all_of(pathSegments.begin(), pathSegments.end(),
                    [](const PathSegment& segment) { return segment.IsPlain(); })) {
        return Path(std::vector<PathSegment>(pathSegments.begin(), pathSegments.end() - 1), isValid,
                    isAbsolute);
    }
    Path parent(*this);
    parent.NavigateText(kUp);
    return parent;
}

Path Path::operator--() {
    NavigateText(kUp);
    return *this;
}

Path Path::operator--(int) {
    Path old(*this);
    NavigateText(kUp);
    return old;
}

Path Path::operator+(const std::string& text) const {
    return Joined(text);
}

Path Path::operator+(const char* text) const {
    return text != nullptr ? Joined(text) : *this;
}

Path Path::Joined(std::string_view text) const {
    if (!IsTextValid(text) || text.front() == '/') {
        Path joined(*this);
        joined.NavigateText(text);
        return joined;
    }
    // An include text often climbs out of the directory first ("../../a/b.h"): the leading
    // "." and ".." pieces that only drop segments are applied by copying fewer of them, and
    // the copy is sized for the pieces that follow.
    std::size_t kept = pathSegments.size();
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find('/', begin), text.size());
        const std::string_view piece = text.substr(begin, end - begin);
        const bool drops =
            piece == kUp && (isAbsolute || (kept > 0 && pathSegments[kept - 1].name != kUp));
        if (piece != kCurrent && !drops) {
            break;
        }
        kept -= piece == kUp && kept > 0 ? 1 : 0;
        begin = end + 1;
    }
    const std::string_view rest = text.substr(std::min(begin, text.size()));
    std::vector<PathSegment> segments;
    segments.reserve(kept + CountSlashes(rest) + 1);
    segments.assign(pathSegments.begin(), pathSegments.begin() + static_cast<std::ptrdiff_t>(kept));
    Path joined(std::move(segments), isValid, isAbsolute);
    joined.ApplyPieces(rest);
    // The pieces of an accepted text bring no doubled or leading "/": only segments edited in
    // place, or characters forbidden since they were parsed, can make the text form invalid
    // or change whether it is absolute, and only then is it checked again.
    if (!forbiddenChars.empty() ||
        !std::all_of(pathSegments.begin(), pathSegments.begin() + static_cast<std::ptrdiff_t>(kept),
                     [](const PathSegment& segment) { return segment.IsPlain(); })) {
        joined.ReEvaluate();
    }
    return joined;
}

Path Path::operator+(const Path& other) const {
    return *this + other.ToString();
}

void Path::operator+=(const std::string& text) {
    NavigateText(text);
}

void Path::operator+=(const char* text) {
    if (text != nullptr) {
        NavigateText(text);
    }
}

void Path::operator+=(const Path& other) {
    NavigateText(other.ToString());
}

void Path::MakeAbsolute() {
    Path absolute = GetCurrentWorkingDirectory();
    absolute.NavigateText(ToString());
    *this = std::move(absolute);
}

Path Path::ToAbsolute() const {
    Path absolute(*this);
    absolute.MakeAbsolute();
    return absolute;
}

std::string Path::GetExtension() const {
    if (pathSegments.empty()) {
        return std::string();
    }
    const std::string& name = pathSegments.back().name;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return std::string();
    }
    return name.substr(dot + 1);
}

std::ostream& operator<<(std::ostream& stream, const Path& path) {
    path.EmitText([&stream](std::string_view chunk) { stream << chunk; });
    return stream;
}

}  // namespace Waypath
