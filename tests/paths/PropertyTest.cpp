/*
 * Property tests over random short texts. A seeded mt19937 draws texts from five characters; each
 * is parsed, checked against segment invariants and round-tripped through ToString. Joining is
 * also compared with parsing the joined text. Counters at the end make sure enough valid and
 * climbing texts were really produced.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "Waypath.h"
#include "support/TempWorkingDirectory.h"

using Waypath::Path;

namespace {

class RandomTexts : public ::testing::Test {
protected:
    // A fixed seed keeps every run, and every failure, reproducible.
    std::string Next() {
        static constexpr char kAlphabet[] = {'a', 'b', '.', '/', '\\'};
        // Lengths run 0 to 12, so the empty text and long runs of "." and "/" both occur; the
        // backslash checks that it is treated as an ordinary character.
        std::string text(generator() % 13, ' ');
        for (char& c : text) {
            c = kAlphabet[generator() % sizeof kAlphabet];
        }
        return text;
    }

    static bool StartsFromWorkingDirectory(const std::string& text) {
        // Texts that are exactly "." or start with "./" resolve against the working directory and
        // so parse as absolute.
        return text == "." || text.compare(0, 2, "./") == 0;
    }

    PathsTest::TempWorkingDirectory cwd;
    std::mt19937 generator{20240611u};
};

// Every segment name is non-empty, not "." and free of "/". A ".." may appear only in a relative
// path and only in the leading run, so "../../b" passes and a ".." after "a" fails.
void ExpectInvariants(const Path& path) {
    bool leadingRun = true;
    for (const Waypath::PathSegment& segment : path.pathSegments) {
        EXPECT_FALSE(segment.name.empty());
        EXPECT_NE(segment.name, ".");
        EXPECT_EQ(segment.name.find('/'), std::string::npos);
        if (segment.name == "..") {
            EXPECT_FALSE(path.IsAbsolute()) << "\"..\" in an absolute path";
            EXPECT_TRUE(leadingRun) << "\"..\" after an ordinary segment";
        } else {
            leadingRun = false;
        }
    }
}

TEST_F(RandomTexts, ParsedPathsKeepTheInvariantsAndReparseToTheSameText) {
    const Path workingDirectory = Path::GetCurrentWorkingDirectory();
    int valid = 0;
    int climbing = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = Next();
        SCOPED_TRACE("text \"" + text + "\"");
        const Path path(text);
        ExpectInvariants(path);

        // Over this alphabet a text is valid exactly when it is non-empty and has no "//".
        const bool expectValid = !text.empty() && text.find("//") == std::string::npos;
        ASSERT_EQ(path.Good(), expectValid);
        if (!expectValid) {
            EXPECT_EQ(path.Size(), 0u);
            EXPECT_FALSE(path.IsAbsolute());
            EXPECT_EQ(path.ToString(), ".");
            continue;
        }
        ++valid;
        if (path.Size() > 0 && path[0].name == "..") {
            ++climbing;
        }
        EXPECT_EQ(path.IsAbsolute(), text[0] == '/' || StartsFromWorkingDirectory(text));

        const std::string form = path.ToString();
        const Path reparsed(form);
        // An empty relative path prints ".", which parses to the working directory, so only other
        // forms must reparse to themselves.
        if (form == ".") {
            // The text of an empty relative path names the working directory.
            EXPECT_EQ(reparsed.ToString(), workingDirectory.ToString());
        } else {
            EXPECT_EQ(reparsed.ToString(), form);
            EXPECT_EQ(reparsed.IsAbsolute(), path.IsAbsolute());
            EXPECT_TRUE(reparsed.Good());
        }
    }
    // Guards against a generator that stops producing interesting texts.
    EXPECT_GT(valid, 5000);
    EXPECT_GT(climbing, 100);
}

// Joining must agree with parsing the concatenated text: both apply the same
// pieces in the same order.
TEST_F(RandomTexts, JoiningAgreesWithParsingTheConcatenation) {
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string left = Next();
        const std::string right = Next();
        // Skips left texts that are invalid or that start from the working directory.
        if (!Path::IsPathValid(left) || StartsFromWorkingDirectory(left)) {
            continue;
        }
        SCOPED_TRACE("\"" + left + "\" + \"" + right + "\"");
        std::string expected;
        // Expected result: an invalid right leaves the left's text; an absolute right stands
        // alone; otherwise the two texts are joined with exactly one '/'.
        if (!Path::IsPathValid(right)) {
            expected = Path(left).ToString();
        } else if (right[0] == '/') {
            expected = Path(right).ToString();
        } else {
            // Adding a second '/' after a left text that already ends in one would form "//" and
            // make the whole text invalid.
            const std::string joined = left.back() == '/' ? left + right : left + "/" + right;
            expected = Path(joined).ToString();
        }
        const Path result = Path(left) + right;
        EXPECT_EQ(result.ToString(), expected);
        Path navigated(left);
        navigated.Navigate(right);
        EXPECT_EQ(navigated.ToString(), expected);
        EXPECT_TRUE(result.Good());
        ExpectInvariants(result);
        ++compared;
    }
    EXPECT_GT(compared, 5000);
}

}  // namespace
