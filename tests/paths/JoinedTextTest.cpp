#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Waypath.h"

using Waypath::JoinedText;
using Waypath::Path;

namespace {

// What the text join must give: the text form of the joined path, or nothing where it
// leaves the join to the path. Every base here is a parsed one, so only an absolute or a
// rejected text is left to the path.
void ExpectSameAsJoined(const Path& base, const std::string& text) {
    SCOPED_TRACE("\"" + base.ToString() + "\" joined with \"" + text + "\"");
    std::string out = "left over";
    const bool written = JoinedText(base).Write(text, out);
    EXPECT_EQ(written, Path::IsPathValid(text) && text.front() != '/');
    if (written) {
        const Path joined = base.Joined(text);
        EXPECT_EQ(out, joined.ToString());
        EXPECT_EQ(JoinedText(base).Absolute(), joined.IsAbsolute());
        EXPECT_EQ(Waypath::ExtensionOfText(out), joined.GetExtension());
    }
}

// Bases of every shape a parse gives (absolute, relative, climbing, empty, the root) and
// texts that climb, stay, end in "/", or hold bytes the library gives no meaning.
TEST(JoinedText, AgreesWithJoinedOverTrickyCases) {
    const std::vector<Path> bases = {
        Path("/"),
        Path("/usr"),
        Path("/usr/include/sys"),
        Path("src"),
        Path("src/net/io"),
        Path(".."),
        Path("../.."),
        Path("../up/x"),
        Path("a").Parent(),
        Path("a.b/c."),
        Path("sp ace/\\back"),
        Path("..x/..y"),
        Path("/a/.hidden"),
        Path(""),
        Path("t\tab/\xc3\xa4"),
        Path("..").Parent(),
    };
    const std::vector<std::string> texts = {
        "a.h",       "../a.h",
        "../../a.h", "../../../../../a.h",
        "./a.h",     "a/./b.h",
        "a/../b",    "a/..",
        "..",        ".",
        "./",        "../",
        "a/",        "x/../..",
        "..a/b..",   "...",
        ".a",        "a.",
        "b/c/d",     "./../.",
        "a\\b.h",    "sp ace.h",
        "\xff.h",    std::string("n\0l", 3),
        "",          "/abs.h",
        "a//b.h",    "//",
        "/",         "a/../../../b",
    };
    for (const Path& base : bases) {
        for (const std::string& text : texts) {
            ExpectSameAsJoined(base, text);
        }
    }
}

TEST(JoinedText, LeavesToThePathWhatOnlyThePathCanTell) {
    std::string out;
    for (const char* text : {"", "/abs.h", "a//b.h"}) {
        EXPECT_FALSE(JoinedText(Path("src")).Write(text, out)) << text;
    }
    Path edited("a/b");
    edited[0].name = "x/y";
    EXPECT_FALSE(JoinedText(edited).Write("c.h", out));
    edited[0].name = ".";
    EXPECT_FALSE(JoinedText(edited).Write("c.h", out));
    // Joining keeps a ".." that follows a name, where parsing would have dropped both.
    edited[0].name = "a";
    edited[1].name = "..";
    EXPECT_FALSE(JoinedText(edited).Write("../c.h", out));

    const std::string saved = Path::forbiddenChars;
    Path::forbiddenChars = "q";
    EXPECT_FALSE(JoinedText(Path("src")).Write("c.h", out));
    Path::forbiddenChars = saved;
    EXPECT_TRUE(JoinedText(Path("src")).Write("c.h", out));
    EXPECT_EQ(out, "src/c.h");
}

// Pieces drawn from names, "." and "..", so that bases and texts climb, stay and descend in
// every order; a fixed seed keeps every failure reproducible.
TEST(JoinedText, AgreesWithJoinedOverGeneratedCases) {
    static const char* const kPieces[] = {"a", "b.h", "..", ".", "..", "c.d.e", "x"};
    std::mt19937 generator(20261214u);
    const auto pieces = [&generator](std::size_t most) {
        std::string text;
        const std::size_t count = generator() % (most + 1);
        for (std::size_t i = 0; i < count; ++i) {
            text += (i == 0 ? "" : "/");
            text += kPieces[generator() % (sizeof kPieces / sizeof *kPieces)];
        }
        return text;
    };
    for (int round = 0; round < 4000; ++round) {
        const std::string baseText = (generator() % 3 == 0 ? "/" : "") + pieces(5);
        const Path base(baseText.empty() ? "." : baseText);
        std::string text = pieces(6);
        if (generator() % 4 == 0) {
            text += "/";
        }
        ExpectSameAsJoined(base, text.empty() ? "." : text);
    }
}

}  // namespace
