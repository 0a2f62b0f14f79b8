/*
 * Checks the Waypath path library against a lexical model built here, with no call into the
 * library. The ModelPath helpers (Parse, Join, ApplyPieces, TextOf, Extension) work out the
 * expected segments, flags and text. CheckAgainstModel compares a library path with its model and
 * then calls CheckInvariants, which also reparses the path's text. CheckPathProperties splits the
 * input at its first NUL and builds the model working folder from the real one. It then checks a
 * parse, a join by text, a join by path, the parent, postfix decrement and the absolute form, and
 * every failure goes into one Verdict whose message it returns.
 */
#include "PathProperties.h"

#include <vector>

#include "Verdict.h"
#include "Waypath.h"

namespace fuzzprops {
namespace {

// What a path should be, worked out without the library: the segments and the two flags.
struct ModelPath {
    // When false, Parse leaves absolute false and segments empty, so the model prints as ".".
    bool valid = true;
    bool absolute = false;
    std::vector<std::string> segments;
};

// Valid text is non-empty and has no doubled slash: "a//b" is rejected, while "a/b/" and "/" are
// accepted.
bool IsValidText(std::string_view text) {
    return !text.empty() && text.find("//") == std::string_view::npos;
}

// Folds one piece in. In an absolute path ".." drops the last name and stops at the root, so "/.."
// stays "/". In a relative path it cancels a preceding name but piles up at the start or after
// another "..": "a/.." gives no segments, while "../.." gives "..", "..".
void ApplyPiece(ModelPath& path, std::string_view piece) {
    if (piece == ".") {
        return;
    }
    if (piece != "..") {
        path.segments.emplace_back(piece);
    } else if (path.absolute) {
        if (!path.segments.empty()) {
            path.segments.pop_back();
        }
    } else if (path.segments.empty() || path.segments.back() == "..") {
        path.segments.emplace_back("..");
    } else {
        path.segments.pop_back();
    }
}

// Empty pieces are skipped, so leading, trailing or repeated slashes add nothing: "a/b/" gives the
// pieces "a" and "b". Setting begin past the last slash ends the loop.
void ApplyPieces(ModelPath& path, std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('/', begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > begin) {
            ApplyPiece(path, text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
}

// An empty model prints "/" or "."; otherwise the segments are joined by "/" after a leading "/"
// when absolute, so {"a","b"} absolute gives "/a/b".
std::string TextOf(const ModelPath& path) {
    if (path.segments.empty()) {
        return path.absolute ? "/" : ".";
    }
    std::string text = path.absolute ? "/" : "";
    for (std::size_t i = 0; i < path.segments.size(); ++i) {
        text += (i == 0 ? "" : "/") + path.segments[i];
    }
    return text;
}

// The absolute flag is set before the relative cases are tested. "." and "./" give the working
// folder itself. A longer text starting with "./" continues from the working folder, so "./a"
// becomes absolute. Other relative text starts empty, so "a" stays relative.
ModelPath Parse(std::string_view text, const ModelPath& cwd) {
    ModelPath path;
    if (!IsValidText(text)) {
        path.valid = false;
        return path;
    }
    path.absolute = text.front() == '/';
    if (!path.absolute && (text == "." || text == "./")) {
        return cwd;
    }
    if (!path.absolute && text.size() > 2 && text.substr(0, 2) == "./") {
        path = cwd;
        ApplyPieces(path, text.substr(2));
        return path;
    }
    ApplyPieces(path, path.absolute ? text.substr(1) : text);
    return path;
}

// Invalid text leaves the base unchanged, absolute text replaces it, and relative text is folded
// in piece by piece.
ModelPath Join(ModelPath path, std::string_view text, const ModelPath& cwd) {
    if (!IsValidText(text)) {
        return path;
    }
    if (text.front() == '/') {
        return Parse(text, cwd);
    }
    ApplyPieces(path, text);
    return path;
}

// Takes the text after the last dot of the last segment: "a.tar.gz" gives "gz", "a." and "a" give
// "".
std::string Extension(const ModelPath& path) {
    if (path.segments.empty()) {
        return "";
    }
    const std::string& last = path.segments.back();
    const std::size_t dot = last.rfind('.');
    return dot == std::string::npos ? "" : last.substr(dot + 1);
}

// The invariants of every path that parsing and joining produce.
void CheckInvariants(Verdict& verdict, const Waypath::Path& path, const std::string& name) {
    // climbing holds only while every segment so far is "..", and only in a relative path. The
    // first name ends it, so ".." may appear only as a leading run.
    bool climbing = !path.IsAbsolute();
    for (std::size_t i = 0; i < path.Size(); ++i) {
        const std::string& segment = path[i].name;
        verdict.Expect(!segment.empty(), name + ": empty segment");
        verdict.Expect(segment != ".", name + ": \".\" segment");
        verdict.Expect(segment.find('/') == std::string::npos, name + ": segment holds a slash");
        if (segment == "..") {
            verdict.Expect(climbing, name + ": \"..\" after a name or in an absolute path");
        } else {
            climbing = false;
        }
    }
    verdict.Expect(path.Strlen() == path.ToString().size(), name + ": Strlen differs from text");
    if (!path.Good()) {
        return;
    }
    // The text form parses back to the same path, except "." which names the working folder.
    const std::string text = path.ToString();
    if (text != ".") {
        const Waypath::Path reparsed(text);
        verdict.Expect(reparsed.Good(), name + ": its text " + Quote(text) + " is rejected");
        verdict.Expect(reparsed.ToString() == text,
                       name + ": text " + Quote(text) + " parses to " + Quote(reparsed.ToString()));
        verdict.Expect(reparsed == path, name + ": not equal to its reparsed text");
        verdict.Expect(Waypath::PathHasher{}(reparsed) == Waypath::PathHasher{}(path),
                       name + ": equal texts hash differently");
    }
}

// Checks validity, the absolute flag, the text and the segment count against the model, then the
// invariants.
void CheckAgainstModel(Verdict& verdict, const Waypath::Path& path, const ModelPath& model,
                       const std::string& name) {
    verdict.Expect(path.Good() == model.valid,
                   name + ": Good() is " + (path.Good() ? "true" : "false"));
    verdict.Expect(path.IsAbsolute() == model.absolute,
                   name + ": IsAbsolute() is " + (path.IsAbsolute() ? "true" : "false"));
    verdict.Expect(path.ToString() == TextOf(model), name + ": text " + Quote(path.ToString()) +
                                                         ", expected " + Quote(TextOf(model)));
    verdict.Expect(path.Size() == model.segments.size(), name + ": wrong segment count");
    CheckInvariants(verdict, path, name);
}

}  // namespace

std::string CheckPathProperties(std::string_view input) {
    // With no NUL, both left and right are the whole input, so the path is joined with itself.
    const std::size_t nul = input.find('\0');
    const std::string left(input.substr(0, nul));
    const std::string right(nul == std::string_view::npos ? input : input.substr(nul + 1));

    // The model working folder is parsed against an empty absolute base, which only matters if its
    // text is "." or starts with "./".
    ModelPath cwd;
    cwd.absolute = true;
    const std::string cwdText = Waypath::Path::GetCurrentWorkingDirectoryAsString();
    cwd = Parse(cwdText, cwd);
    const std::string context = "path " + Quote(left) + " joined with " + Quote(right) + ": ";
    Verdict verdict;

    const Waypath::Path path(left);
    const ModelPath model = Parse(left, cwd);
    CheckAgainstModel(verdict, path, model, context + "parsed");
    verdict.Expect(Waypath::Path::IsPathValid(left) == IsValidText(left), context + "IsPathValid");
    // A rejected text must leave the empty relative path whose text is ".".
    if (!path.Good()) {
        verdict.Expect(path.Size() == 0 && !path.IsAbsolute() && path.ToString() == ".",
                       context + "a rejected text leaves something behind");
    }
    verdict.Expect(path == Waypath::Path(left), context + "two parses of one text differ");
    verdict.Expect(path.GetExtension() == Extension(model),
                   context + "extension " + Quote(path.GetExtension()));

    const Waypath::Path joined = path + right;
    // The model joins the raw right text, so invalid text leaves the path unchanged and absolute
    // text replaces it.
    CheckAgainstModel(verdict, joined, Join(model, right, cwd), context + "joined text");
    // The join worked out on text alone gives the same text form wherever it takes the join.
    std::string joinedText;
    if (Waypath::JoinedText(path).Write(right, joinedText)) {
        verdict.Expect(joinedText == joined.ToString(),
                       context + "text join gives " + Quote(joinedText));
        verdict.Expect(Waypath::ExtensionOfText(joinedText) == joined.GetExtension(),
                       context + "extension of the joined text");
    } else {
        // A refused text join is accepted only for right text that is invalid or absolute.
        verdict.Expect(!IsValidText(right) || right.front() == '/',
                       context + "text join refused a relative text");
    }
    // The model first normalises right through Parse and TextOf. "./x" becomes cwd/x, which is
    // absolute and replaces the base; invalid text becomes ".", which leaves the base unchanged.
    const Waypath::Path rightPath(right);
    CheckAgainstModel(verdict, path + rightPath, Join(model, TextOf(Parse(right, cwd)), cwd),
                      context + "joined path");
    // The parent is modelled as joining "..": "a" gives ".", "/" stays "/", and ".." gives
    // "../..".
    CheckAgainstModel(verdict, path.Parent(), Join(model, "..", cwd), context + "parent");

    Waypath::Path decremented(path);
    // Postfix decrement must return the old value and leave the parent in the variable.
    const Waypath::Path old = decremented--;
    verdict.Expect(old == path, context + "postfix decrement gives a changed copy");
    verdict.Expect(decremented == path.Parent(), context + "postfix decrement differs from parent");

    const Waypath::Path absolute = path.ToAbsolute();
    // The model joins the path's text onto the working folder. An absolute path replaces it, a
    // relative one extends it, and "." leaves the folder itself.
    CheckAgainstModel(verdict, absolute, Join(cwd, TextOf(model), cwd), context + "absolute");
    verdict.Expect(absolute.IsAbsolute(), context + "absolute form is relative");
    return verdict.Message();
}

}  // namespace fuzzprops
