/*
 * Table-driven checks of how Waypath::Path joins, climbs to a parent, counts, indexes, compares,
 * hashes, turns absolute, finds an extension and streams. Each row is parsed from text and put
 * through every operator form that should agree: operator+, operator+=, Joined, Navigate and the
 * decrements. The resulting ToString text, Good flag and IsAbsolute flag are then compared with
 * the row. Tests that depend on the working directory use a fixture that moves into a fresh
 * "$ROOT/srv/proj" for the test's lifetime. Segments edited through operator[] reach shapes that
 * parsing alone never produces.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Waypath.h"
#include "support/TempWorkingDirectory.h"

using Waypath::Path;

namespace {

// The text on the right is applied piece by piece. Take "src" + "../../a.h": the first ".." pops
// "src", the second has nothing ordinary to pop and stays as a leading "..", then "a.h" is
// appended, giving "../a.h". A rejected text ("", or any text with "//") leaves the left side as
// it was. A leading "/" replaces the whole path, and ".." at an absolute root is dropped, so "/" +
// ".." stays "/".
TEST(PathJoin, TextJoinsMatchNavigationForEveryOperator) {
    struct Row {
        std::string left;
        std::string right;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"/srv/proj/src", "inc/a.h", "/srv/proj/src/inc/a.h"},
        {"/srv/proj/src", "../inc/a.h", "/srv/proj/inc/a.h"},
        {"/srv/proj/src", "/usr/include/a.h", "/usr/include/a.h"},
        {"src", "", "src"},
        {"src", "a//b.h", "src"},
        {"src", "//", "src"},
        {"src", "./a.h", "src/a.h"},
        {"src", ".", "src"},
        {"src", "x/", "src/x"},
        {"src", "../../a.h", "../a.h"},
        {"src", "a/../..", "."},
        {"src", "/", "/"},
        {"../src", "../../a.h", "../../a.h"},
        {"/srv", "../../a.h", "/a.h"},
        {"/srv", "..", "/"},
        {"/", "..", "/"},
        {"..", "..", "../.."},
        {"a/..", "a.h", "a.h"},
        {"/srv/proj/src", "./.././../inc/./a.h", "/srv/inc/a.h"},
        {"src/x", "../../../a.h", "../a.h"},
        {"../..", "../a.h", "../../../a.h"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.left + "\" + \"" + row.right + "\"");
        const Path left(row.left);
        // Every expected text is non-empty, so index 0 exists, and its leading '/' alone decides
        // absoluteness.
        const bool absolute = row.expected[0] == '/';

        // Five entry points (operator+ with std::string and with const char*, Joined, and += with
        // each) must all produce the same path.
        std::vector<Path> results = {left + row.right, left + row.right.c_str(),
                                     left.Joined(row.right)};
        Path byString = left;
        byString += row.right;
        results.push_back(byString);
        Path byCString = left;
        byCString += row.right.c_str();
        results.push_back(byCString);

        for (const Path& result : results) {
            EXPECT_EQ(result.ToString(), row.expected);
            EXPECT_TRUE(result.Good());
            EXPECT_EQ(result.IsAbsolute(), absolute);
        }
        // Comparing against a freshly parsed copy catches any change operator+ made to its const
        // left operand.
        EXPECT_EQ(left.ToString(), Path(row.left).ToString()) << "operator+ changed its left side";
    }
}

// A Path on the right acts like its printed text. Path("x/../..") prints "..", so "src" + it gives
// ".". Path("a/..") prints "." but adds nothing, so "src" stays "src" rather than jumping to the
// working directory.
TEST(PathJoin, PathJoinsNavigateByTheRightTextForm) {
    struct Row {
        std::string left;
        std::string right;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"src", "b/c", "src/b/c"},
        {"src", "/b", "/b"},
        {"src", "", "src"},
        {"src", "a/..", "src"},
        {"src", "..", "."},
        {"src", "x/../..", "."},
        {"../a", "../../b", "../../b"},
        {"/srv/proj", "../x", "/srv/x"},
        {"/", "../../x", "/x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.left + "\" + path \"" + row.right + "\"");
        const Path left(row.left);
        const Path right(row.right);
        const Path joined = left + right;
        Path inPlace = left;
        inPlace += right;
        EXPECT_EQ(joined.ToString(), row.expected);
        EXPECT_EQ(inPlace.ToString(), row.expected);
        EXPECT_EQ(joined.IsAbsolute(), row.expected[0] == '/');
    }

    Path self("a/b");
    // Right and left are the same object, and the result must still hold both original segments
    // twice.
    self += self;
    EXPECT_EQ(self.ToString(), "a/b/a/b");
}

// A join copies only the segments the text's leading ".." pieces keep, and checks the text
// form again only where segments were edited: it must still agree with navigating a whole
// copy where the left side is odd (invalid, or edited in place).
TEST(PathJoin, JoinedAgreesWithNavigatingACopyOfOddPaths) {
    // Parsing "" gives an invalid path; navigating it by relative text changes its segments but
    // keeps it invalid.
    Path invalid("");
    invalid.Navigate("a/b");
    Path edited("a/b/c");
    // The names set below contain "/", are "." or empty, or start with "/". ToString writes them
    // out raw, and parsing never creates them.
    edited[1].name = "x//y";
    Path climbed("../..");
    climbed[1].name = "d";
    Path dotted("a");
    dotted[0].name = ".";
    Path emptied("a/b");
    emptied[0].name = "";
    Path rooted("a/b");
    rooted[0].name = "/r";
    // Every odd left side is paired with every right text, and Joined must match Navigate on a
    // copy in text and both flags.
    for (const Path& left : {invalid, edited, climbed, dotted, emptied, rooted}) {
        for (const std::string right :
             {"../e.h", "../../../e.h", "./f/../g.h", "a//b", "/h", ".", "f/.."}) {
            SCOPED_TRACE(left.ToString() + " + " + right);
            Path navigated = left;
            navigated.Navigate(right);
            const Path joined = left.Joined(right);
            EXPECT_EQ(joined.ToString(), navigated.ToString());
            EXPECT_EQ(joined.Good(), navigated.Good());
            EXPECT_EQ(joined.IsAbsolute(), navigated.IsAbsolute());
        }
    }
}

// A null const char* acts like a rejected text: neither + nor += changes the path.
TEST(PathJoin, NullCStringChangesNothing) {
    const char* const nothing = nullptr;
    Path path("src");
    EXPECT_EQ((path + nothing).ToString(), "src");
    path += nothing;
    EXPECT_EQ(path.ToString(), "src");
}

// Parent drops the last ordinary segment, so "main.cpp" becomes the empty relative path printed
// ".". With nothing ordinary left, a relative path gains a "..", so ".." becomes "../..", while
// "/" stays "/". The invalid "" gives "..", which is still not Good: both flags carry over.
TEST(PathParent, MovesUpOneLevelAndKeepsTheFlags) {
    struct Row {
        std::string input;
        std::string expected;
        bool good;
    };
    const std::vector<Row> rows = {
        {"/usr/include/stdio.h", "/usr/include", true},
        {"/usr", "/", true},
        {"/", "/", true},
        {"main.cpp", ".", true},
        {"src/a.cpp", "src", true},
        {"a/..", "..", true},
        {"..", "../..", true},
        {"", "..", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("parent of \"" + row.input + "\"");
        const Path path(row.input);
        const std::string before = path.ToString();
        const Path parent = path.Parent();
        EXPECT_EQ(parent.ToString(), row.expected);
        EXPECT_EQ(parent.Good(), row.good);
        EXPECT_EQ(parent.IsAbsolute(), path.IsAbsolute());
        EXPECT_EQ(path.ToString(), before) << "Parent changed the path";
    }
}

TEST(PathParent, DecrementsGiveCopiesOfTheRightValue) {
    // Prefix decrement returns a new Path by value, so the result can be changed without touching
    // the original.
    static_assert(std::is_same_v<decltype(--std::declval<Path&>()), Path>,
                  "prefix decrement gives a new path, not a reference");
    Path path("a/b");
    // Postfix returns the old value "a/b" and leaves "a". Prefix then goes to "." (empty
    // relative), and a further step climbs to "..".
    Path old = path--;
    EXPECT_EQ(old.ToString(), "a/b");
    EXPECT_EQ(path.ToString(), "a");

    Path now = --path;
    EXPECT_EQ(now.ToString(), ".");
    EXPECT_EQ(path.ToString(), ".");

    now += "x";
    EXPECT_EQ(path.ToString(), ".") << "the prefix result must not alias the path";

    --path;
    EXPECT_EQ(path.ToString(), "..");
}

// Size counts segments, and Strlen is the length of the printed text. "/" has no segments but
// prints one byte. "" and "a/.." print "." (one byte). "abc/" drops its trailing slash, giving 3.
TEST(PathCounts, SizeCountsSegmentsAndStrlenMeasuresTheText) {
    struct Row {
        std::string input;
        std::size_t size;
        std::size_t strlen;
    };
    const std::vector<Row> rows = {
        {"/a/b", 2, 4}, {"/", 0, 1}, {"", 0, 1}, {"a/..", 0, 1}, {"../x", 2, 4}, {"abc/", 1, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.input + "\"");
        const Path path(row.input);
        EXPECT_EQ(path.Size(), row.size);
        EXPECT_EQ(path.Strlen(), row.strlen);
        EXPECT_EQ(path.Strlen(), path.ToString().size());
    }

    Path edited("a/b/c");
    // A "." segment writes nothing, so "a/b/c" now prints "a/c", and Strlen must follow the edited
    // text, giving 3.
    edited[1] = ".";
    EXPECT_EQ(edited.Strlen(), edited.ToString().size());
}

TEST(PathIndex, GivesSegmentsInOrder) {
    Path path("/usr/include/stdio.h");
    const Path& constant = path;
    // The const and non-const operator[] both give segments in order, and a write through the
    // non-const one shows up in ToString at once.
    EXPECT_EQ(constant[0].name, "usr");
    EXPECT_EQ(constant[2].name, "stdio.h");
    path[1].name = "lib";
    EXPECT_EQ(path.ToString(), "/usr/lib/stdio.h");
}

// Each test gets its own temporary working directory, set up before the test body and restored
// after it.
class InTempCwd : public ::testing::Test {
protected:
    PathsTest::TempWorkingDirectory cwd;
};

// Equality and hashing follow the printed text. "./a" parses to an absolute path under the working
// directory, so it equals "$ROOT/srv/proj/a", while plain "a" stays relative and differs. ""
// (invalid) equals "a/.." (valid) because both print ".", so Good plays no part. "." parses to the
// working directory, so it differs from "".
TEST_F(InTempCwd, EqualityAndHashFollowTheTextForm) {
    struct Row {
        std::string a;
        std::string b;
        bool equal;
    };
    const std::vector<Row> rows = {
        {"a/./b", "a/b", true},
        {"a/x/../b", "a/b/", true},
        {"./a", "$ROOT/srv/proj/a", true},
        {".", "$ROOT/srv/proj", true},
        {"a", "$ROOT/srv/proj/a", false},
        {"", "a/..", true},
        {"", "a//b", true},
        {"", ".", false},
        {"x", "/x", false},
        {"a/b", "a/c", false},
        {"a", "a/b", false},
    };
    const Waypath::PathHasher hash;
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.a + "\" vs \"" + row.b + "\"");
        const Path a(cwd.Expand(row.a));
        const Path b(cwd.Expand(row.b));
        EXPECT_EQ(a == b, row.equal);
        EXPECT_EQ(b == a, row.equal);
        EXPECT_EQ(a != b, !row.equal);
        if (row.equal) {
            // Hashes are only required to match for equal pairs; unequal pairs may collide.
            EXPECT_EQ(hash(a), hash(b));
        }
    }

    std::unordered_set<Path, Waypath::PathHasher> set;
    // "x/../y" and "y" print the same text and share one entry. "/y" adds a second, and "" and
    // "a/.." together add a third.
    set.insert(Path("x/../y"));
    set.insert(Path("y"));
    EXPECT_EQ(set.size(), 1u);
    set.insert(Path("/y"));
    set.insert(Path(""));
    set.insert(Path("a/.."));
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(set.count(Path("y/.")), 1u);
    EXPECT_EQ(set.count(Path("z")), 0u);
}

// Relative paths get the working directory put in front, and absolute ones are only normalised.
// Rejected texts ("", "a//b") parse to the empty relative path and so become the working directory
// itself, marked Good. More ".." pieces than the directory has levels stop at "/".
TEST_F(InTempCwd, AbsoluteFormIsBelowTheWorkingDirectoryAndAlwaysGood) {
    struct Row {
        std::string input;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"src/a.cpp", "$ROOT/srv/proj/src/a.cpp"},
        {"../x", "$ROOT/srv/x"},
        {"/etc", "/etc"},
        {"/a/../b", "/b"},
        {"", "$ROOT/srv/proj"},
        {"a//b", "$ROOT/srv/proj"},
        {"a/..", "$ROOT/srv/proj"},
        {"../../../../../../../../../../../../../../../../../../../../../../../..", "/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.input + "\"");
        const Path original(row.input);
        const std::string before = original.ToString();

        Path copy = original.ToAbsolute();
        Path inPlace(row.input);
        inPlace.MakeAbsolute();
        for (const Path* result : {&copy, &inPlace}) {
            EXPECT_EQ(result->ToString(), cwd.Expand(row.expected));
            EXPECT_TRUE(result->Good());
            EXPECT_TRUE(result->IsAbsolute());
        }
        // ToAbsolute returns a copy; only MakeAbsolute edits in place.
        EXPECT_EQ(original.ToString(), before) << "ToAbsolute changed the path";
    }

    Path navigatedInvalid("");
    // "" is invalid, and navigating it to "x" keeps it invalid.
    navigatedInvalid += "x";
    ASSERT_FALSE(navigatedInvalid.Good());
    // MakeAbsolute gives "<cwd>/x" and marks the result Good, unlike ReEvaluate, which never
    // restores validity.
    navigatedInvalid.MakeAbsolute();
    EXPECT_EQ(navigatedInvalid.ToString(), cwd.Cwd() + "/x");
    EXPECT_TRUE(navigatedInvalid.Good());
}

// The extension is whatever follows the last '.' of the last segment, with case kept, so
// "a.tar.gz" gives "gz" and ".bashrc" gives "bashrc". It is empty when that segment has no dot
// ("Makefile", "dir.d/file"), ends in a dot ("name.", "..."), is a ".." segment, or when there are
// no segments at all.
TEST(PathExtension, TakesTheCharactersAfterTheLastDotOfTheLastSegment) {
    struct Row {
        std::string input;
        std::string extension;
    };
    const std::vector<Row> rows = {
        {"/src/main.cpp", "cpp"},
        {"a.tar.gz", "gz"},
        {"LIB.HPP", "HPP"},
        {"Makefile", ""},
        {".bashrc", "bashrc"},
        {"name.", ""},
        {"dir.d/file", ""},
        {"/", ""},
        {"..", ""},
        {"a/..", ""},
        {"", ""},
        {"x/...", ""},
        {"a.b/c.d", "d"},
        {"x.c++", "c++"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.input + "\"");
        EXPECT_EQ(Path(row.input).GetExtension(), row.extension);
    }

    Path edited("a.h");
    // A last segment emptied in place has no extension.
    edited[0] = "";
    EXPECT_EQ(edited.GetExtension(), "");
}

TEST(PathStream, WritesTheTextFormUnquotedAndChains) {
    std::ostringstream out;
    // Paths are streamed as their printed text with no quotes. The invalid "" writes ".", and
    // "/x/y/" loses its trailing slash.
    out << Path("a/../b") << '|' << Path("/") << '|' << Path("") << '|' << Path("/x/y/");
    EXPECT_EQ(out.str(), "b|/|.|/x/y");
}

}  // namespace
