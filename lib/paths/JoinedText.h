#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Path.h"

namespace Waypath {

// The text forms of one path joined with many relative texts, worked out on text alone: a
// folder joined with each of the names its file includes costs no joined path, no segments
// and no allocation of its own, where Path::Joined builds all three.
class JoinedText {
public:
    // The empty relative path: joins give the text's own form.
    JoinedText() = default;
    explicit JoinedText(const Path& base);
    // Takes another base, in the memory the last one used.
    void Reset(const Path& base);

    // Gives true and sets `out` to base.Joined(text).ToString(). Gives false, `out` then
    // unspecified, where only the path can tell: an absolute or rejected text, a base whose
    // segments were edited in place, forbidden characters set.
    bool Write(std::string_view text, std::string& out) const;
    // Whether the joined paths are absolute (the base's flag; relative texts keep it).
    bool Absolute() const { return root_ == 1; }

private:
    // A text of leading "." and ".." pieces that drop segments, then only names; false for
    // any other.
    bool WriteClimbAndNames(std::string_view text, std::string& out) const;
    // Any text, piece by piece.
    bool WritePieces(std::string_view text, std::string& out) const;

    // The base's text form, without the "." of the empty relative path.
    std::string base_;
    // The length of the part ".." never removes: the "/" of an absolute base.
    std::size_t root_ = 0;
    // Where each of the base's segments ends in its text form, so that ".." drops one
    // without a search.
    std::vector<std::size_t> ends_;
    // How many leading segments of a relative base are "..", which ".." does not drop.
    std::size_t climbs_ = 0;
    // Whether every segment is plain, so that the text form's slashes are exactly the
    // segment bounds.
    bool plain_ = true;
};

// The extension of the path a text form names, as Path::GetExtension gives it: the
// characters after the last "." of the last segment.
std::string_view ExtensionOfText(std::string_view text);

}  // namespace Waypath
