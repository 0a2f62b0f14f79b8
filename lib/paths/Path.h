#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "PathSegment.h"

namespace Waypath {

// A file-system path as a value: segments nearest the root first, plus a
// validity and an absolute flag. Resolution is purely lexical; the only outside
// fact ever read is the current working directory.
class Path {
public:
    // The current working directory.
    Path();
    Path(const std::string& text);
    // A null pointer is treated like the empty (rejected) text.
    Path(const char* text);
    Path(const Path& other) = default;
    Path(Path&& other) noexcept = default;

    // Assignment gives no result, so assignments cannot be chained.
    void operator=(const Path& other);
    void operator=(Path&& other) noexcept;

    // Fills a freshly constructed, empty path from a text IsPathValid accepted.
    void Initialize(const std::string& text);
    static bool IsPathValid(const std::string& text);
    static bool IsPathAbsolute(const std::string& text);
    // Applies one piece of a split text: "." is ignored, ".." climbs, anything
    // else is appended.
    void InterpretPathSegmentFromStr(const std::string& piece);
    // Gives false and leaves the path untouched for a rejected text.
    bool Navigate(const std::string& text);
    // Re-derives the flags from the text form; never sets isValid back to true.
    void ReEvaluate();
    std::string ToString() const;

    // Empty when getcwd fails (removed directory, name of 1024 bytes or more).
    static std::string GetCurrentWorkingDirectoryAsString();
    static Path GetCurrentWorkingDirectory();

    bool Good() const { return isValid; }
    bool IsAbsolute() const { return isAbsolute; }
    std::size_t Size() const { return pathSegments.size(); }
    std::size_t Strlen() const;

    // No range check: index must be below Size(). Editing a segment in place
    // does not re-evaluate the flags.
    PathSegment& operator[](std::size_t index) { return pathSegments[index]; }
    const PathSegment& operator[](std::size_t index) const { return pathSegments[index]; }

    // Compares text forms; isValid takes no part.
    bool operator==(const Path& other) const;
    bool operator!=(const Path& other) const;

    Path Parent() const;
    Path operator--();
    Path operator--(int);

    // Joining is navigation: an absolute right side replaces the path, a
    // rejected one leaves it unchanged without notice.
    Path operator+(const std::string& text) const;
    Path operator+(const char* text) const;
    Path operator+(const Path& other) const;
    // The same join, from a text that need not be a string of its own.
    Path Joined(std::string_view text) const;
    void operator+=(const std::string& text);
    void operator+=(const char* text);
    void operator+=(const Path& other);

    void MakeAbsolute();
    Path ToAbsolute() const;

    // The characters after the last "." of the last segment, in their own case.
    std::string GetExtension() const;

    std::vector<PathSegment> pathSegments;
    bool isValid = true;
    bool isAbsolute = false;

    // Characters a path text may not contain; empty, so none is forbidden.
    static std::string forbiddenChars;

private:
    // A path of the given segments and flags, taken as they are.
    Path(std::vector<PathSegment> segments, bool valid, bool absolute);

    static bool IsTextValid(std::string_view text);
    bool NavigateText(std::string_view text);
    void ApplyPiece(std::string_view piece);
    void ApplyPieces(std::string_view text);
    // Hands the text form to `sink` chunk by chunk, so it can be measured or
    // checked without being built.
    template <typename Sink>
    void EmitText(Sink&& sink) const;

    // Writes the text form piece by piece, without building it first.
    friend std::ostream& operator<<(std::ostream& stream, const Path& path);
};

std::ostream& operator<<(std::ostream& stream, const Path& path);

}  // namespace Waypath
