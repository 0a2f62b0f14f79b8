/*
 * Checks how text is parsed into segments and the Good/IsAbsolute flags, and the static
 * IsPathValid and IsPathAbsolute checks. Also covers the forbiddenChars setting, Navigate's
 * accept/reject result with its sticky invalidity, ReEvaluate after segment edits, and PathSegment
 * access. Parsing runs in a temporary working directory because texts starting with "." resolve
 * against it. Expected texts and segment lists write that directory as "$ROOT", which the fixture
 * expands. A separate fixture saves and restores the static forbiddenChars around each test, so a
 * changed value cannot reach later tests.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Waypath.h"
#include "support/SegmentNames.h"
#include "support/TempWorkingDirectory.h"

using PathsTest::SegmentNames;
using Waypath::Path;

namespace {

class ParseInTempCwd : public ::testing::Test {
protected:
    PathsTest::TempWorkingDirectory cwd;
};

// One parse case: input text, expected printed text, expected segment names, and both flags.
struct ParseRow {
    std::string input;
    std::string text;  // "$ROOT" stands for the temporary root; cwd is $ROOT/srv/proj
    std::vector<std::string> segments;
    bool good;
    bool absolute;
};

// Texts that are empty or contain "//" are rejected as a whole: empty segments, relative, Good
// false, printed ".". "." pieces vanish, and ".." pops an ordinary segment. A ".." with nothing to
// pop is kept at the front of a relative path and dropped in an absolute one. For example,
// "../a/../../b" keeps "..", pushes then pops "a", and keeps the second "..", giving "../../b".
// Backslashes and spaces are ordinary characters. A leading "." piece makes the path absolute
// under the working directory.
TEST_F(ParseInTempCwd, TextsParseToSegmentsFlagsAndTextForm) {
    const std::vector<ParseRow> rows = {
        {"", ".", {}, false, false},
        {"//a", ".", {}, false, false},
        {"a//b", ".", {}, false, false},
        {"a/b//", ".", {}, false, false},
        {".//a", ".", {}, false, false},
        {"/", "/", {}, true, true},
        {"/usr/include/", "/usr/include", {"usr", "include"}, true, true},
        {"a/b/", "a/b", {"a", "b"}, true, false},
        {"src/./a.cpp", "src/a.cpp", {"src", "a.cpp"}, true, false},
        {"src/../a.cpp", "a.cpp", {"a.cpp"}, true, false},
        {"x/./../y/", "y", {"y"}, true, false},
        {"a/..", ".", {}, true, false},
        {"a/../../b", "../b", {"..", "b"}, true, false},
        {"../../a.h", "../../a.h", {"..", "..", "a.h"}, true, false},
        {"../a/../../b", "../../b", {"..", "..", "b"}, true, false},
        {"..", "..", {".."}, true, false},
        {"/../a", "/a", {"a"}, true, true},
        {"/a/../..", "/", {}, true, true},
        {"/./a/.", "/a", {"a"}, true, true},
        {".hidden/x", ".hidden/x", {".hidden", "x"}, true, false},
        {"...", "...", {"..."}, true, false},
        {".x/y./..z", ".x/y./..z", {".x", "y.", "..z"}, true, false},
        {"a\\b", "a\\b", {"a\\b"}, true, false},
        {"C:\\dir\\f.h", "C:\\dir\\f.h", {"C:\\dir\\f.h"}, true, false},
        {" a b /c", " a b /c", {" a b ", "c"}, true, false},
        {".", "$ROOT/srv/proj", {"$ROOT", "srv", "proj"}, true, true},
        {"./", "$ROOT/srv/proj", {"$ROOT", "srv", "proj"}, true, true},
        {"./.", "$ROOT/srv/proj", {"$ROOT", "srv", "proj"}, true, true},
        {"./src/a.cpp",
         "$ROOT/srv/proj/src/a.cpp",
         {"$ROOT", "srv", "proj", "src", "a.cpp"},
         true,
         true},
        {"./src/", "$ROOT/srv/proj/src", {"$ROOT", "srv", "proj", "src"}, true, true},
        {"./..", "$ROOT/srv", {"$ROOT", "srv"}, true, true},
    };
    for (const ParseRow& row : rows) {
        SCOPED_TRACE("input \"" + row.input + "\"");
        const Path fromString(row.input);
        // The std::string and const char* constructors must agree on every row.
        const Path fromCString(row.input.c_str());
        for (const Path* path : {&fromString, &fromCString}) {
            EXPECT_EQ(path->ToString(), cwd.Expand(row.text));
            EXPECT_EQ(SegmentNames(*path), cwd.Expand(row.segments));
            EXPECT_EQ(path->Good(), row.good);
            EXPECT_EQ(path->IsAbsolute(), row.absolute);
        }
    }
}

// A null C string parses like the empty text: rejected, relative, printed ".".
TEST(PathParse, NullCStringIsTheRejectedText) {
    const Path path(static_cast<const char*>(nullptr));
    EXPECT_FALSE(path.Good());
    EXPECT_FALSE(path.IsAbsolute());
    EXPECT_EQ(path.ToString(), ".");
}

// IsPathValid rejects only the empty text and texts with "//" here. IsPathAbsolute looks just at
// the leading '/', so "//" and "/a//" count as absolute though invalid. "." counts as not
// absolute, even though parsing "." yields an absolute path.
TEST(PathParse, ValidityAndAbsolutenessOfTexts) {
    struct Row {
        std::string text;
        bool valid;
        bool absolute;
    };
    const std::vector<Row> rows = {
        {"", false, false},    {"/", true, true},       {"//", false, true},
        {"a", true, false},    {"a/", true, false},     {"/a//", false, true},
        {"a//", false, false}, {" ", true, false},      {".", true, false},
        {"..", true, false},   {"\\\\", true, false},   {"a:/b", true, false},
        {"/a/b/", true, true}, {"x/y//z", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE("text \"" + row.text + "\"");
        EXPECT_EQ(Path::IsPathValid(row.text), row.valid);
        EXPECT_EQ(Path::IsPathAbsolute(row.text), row.absolute);
    }
}

class ForbiddenChars : public ::testing::Test {
protected:
    // forbiddenChars is static, so each test's changes are undone in TearDown.
    void SetUp() override { saved = Path::forbiddenChars; }
    void TearDown() override { Path::forbiddenChars = saved; }
    std::string saved;
};

// The text is lowered with ToLower before it is compared against forbiddenChars. That is why "aXc"
// is rejected, and why byte 0xC4 is rejected, since ToLower maps it to the listed 0xE4. Only a
// leading "/" is exempt, so "/ab" passes while "a/b" and "/a/b" fail on the forbidden "/".
TEST_F(ForbiddenChars, EmptyByDefaultAndComparedAgainstLoweredBytes) {
    EXPECT_TRUE(saved.empty());
    Path::forbiddenChars = std::string("x/") + static_cast<char>(0xE4);
    struct Row {
        std::string text;
        bool valid;
    };
    const std::vector<Row> rows = {
        {"abc", true},
        {"axc", false},
        {"aXc", false},  // lowered before the comparison
        {std::string("a") + static_cast<char>(0xC4), false},
        {"/ab", true},  // the leading "/" is exempt
        {"a/b", false},
        {"/a/b", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("text \"" + row.text + "\"");
        EXPECT_EQ(Path::IsPathValid(row.text), row.valid);
        EXPECT_EQ(Path(row.text).Good(), row.valid);
    }
}

// Navigate returns false and leaves the path alone for rejected texts. Otherwise it applies the
// pieces and returns true: "src" by "../../x" gives "../x", and "/srv" climbing three levels stops
// at "/".
TEST(PathNavigate, RejectsBadTextsAndAppliesGoodOnes) {
    struct Row {
        std::string start;
        std::string text;
        bool accepted;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"src", "a//b", false, "src"},      {"src", "", false, "src"},
        {"src", "//", false, "src"},        {"src", "/usr", true, "/usr"},
        {"src", "x/", true, "src/x"},       {"src", "../../x", true, "../x"},
        {"src", "./a", true, "src/a"},      {"/srv", "../../..", true, "/"},
        {"/srv", "x/../y", true, "/srv/y"}, {"..", "../a", true, "../../a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.start + "\" navigated by \"" + row.text + "\"");
        Path path(row.start);
        EXPECT_EQ(path.Navigate(row.text), row.accepted);
        EXPECT_EQ(path.ToString(), row.expected);
        EXPECT_TRUE(path.Good());
        EXPECT_EQ(path.IsAbsolute(), row.expected[0] == '/');
    }
}

// An invalid path stays invalid through relative Navigate, both forms of +=, Parent and
// ReEvaluate, even though its segments change. Only navigating by an absolute text, which replaces
// every segment, or assigning another path, sets Good again.
TEST(PathNavigate, InvalidityIsStickyUntilAnAbsoluteTextReplacesThePath) {
    Path path("");
    ASSERT_FALSE(path.Good());

    EXPECT_TRUE(path.Navigate("x"));
    EXPECT_EQ(path.ToString(), "x");
    EXPECT_FALSE(path.Good());
    EXPECT_FALSE(path.IsAbsolute());

    path += "y/..";
    path += Path("../..");
    EXPECT_EQ(path.ToString(), "..");
    EXPECT_FALSE(path.Good());
    EXPECT_FALSE(path.Parent().Good());

    path.ReEvaluate();
    EXPECT_FALSE(path.Good()) << "re-evaluation never restores validity";

    EXPECT_TRUE(path.Navigate("/x"));
    EXPECT_EQ(path.ToString(), "/x");
    EXPECT_TRUE(path.Good());
    EXPECT_TRUE(path.IsAbsolute());

    Path rejected("a//b");
    // Adding an absolute Path replaces the rejected "a//b" entirely, so the result is Good.
    rejected += Path("/abs");
    EXPECT_TRUE(rejected.Good());

    Path assigned("");
    assigned = Path("a");
    EXPECT_TRUE(assigned.Good());
    EXPECT_EQ(assigned.ToString(), "a");
}

// Segments edited in place: "." writes nothing at all, flags wait for ReEvaluate.
TEST(PathReEvaluate, TextFormAndFlagsOfEditedSegments) {
    // One edit: the segment index, its new name, the expected printed text, and the flags expected
    // after ReEvaluate.
    struct Row {
        std::string start;
        std::size_t index;
        std::string name;
        std::string text;
        bool goodAfter;
        bool absoluteAfter;
    };
    const std::vector<Row> rows = {
        {"a/b", 1, ".", "a/", true, false},     {"a/b", 0, ".", "b", true, false},
        {"a/b/c", 1, ".", "a/c", true, false},  {"a", 0, ".", "", false, false},
        {"/a", 0, ".", "/", true, true},        {"a/b", 1, "", "a/", true, false},
        {"a/b/c", 1, "", "a//c", false, false}, {"/a/b", 0, "", "//b", false, true},
        {"a/b", 0, "/x", "/x/b", true, true},   {"/a/b", 0, "x", "/x/b", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.start + "\" with segment " + std::to_string(row.index) +
                     " set to \"" + row.name + "\"");
        Path path(row.start);
        const bool absoluteBefore = path.IsAbsolute();
        // Assigning a name leaves both flags untouched; they change only on ReEvaluate.
        path[row.index] = row.name;
        EXPECT_EQ(path.ToString(), row.text);
        EXPECT_TRUE(path.Good());
        EXPECT_EQ(path.IsAbsolute(), absoluteBefore);
        path.ReEvaluate();
        // The flags after ReEvaluate match what IsPathValid and IsPathAbsolute give for the
        // printed text. "a/b/c" with an empty middle prints "a//c" and becomes invalid. "a/b" with
        // "/x" first prints "/x/b" and becomes absolute.
        EXPECT_EQ(path.Good(), row.goodAfter);
        EXPECT_EQ(path.IsAbsolute(), row.absoluteAfter);
    }
}

TEST(PathSegment, IndexConversionAndStream) {
    // A segment gives mutable and const char access by index, converts to its name, and streams
    // that name; a default segment streams nothing.
    Waypath::PathSegment segment("abc");
    EXPECT_EQ(segment[1], 'b');
    segment[1] = 'X';
    const Waypath::PathSegment& constant = segment;
    EXPECT_EQ(constant[1], 'X');
    EXPECT_EQ(static_cast<std::string>(segment), "aXc");
    std::ostringstream out;
    out << segment << '|' << Waypath::PathSegment() << '|';
    EXPECT_EQ(out.str(), "aXc||");
}

}  // namespace
