/*
 * Checks how the working directory is read: as a string, through GetCurrentWorkingDirectory, and
 * through the default Path constructor. It is reread on every request, while paths built earlier
 * keep their value. A 1023-byte name is returned in full, but a 1024-byte name, or a directory
 * that has been removed, gives the empty text and invalid paths.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Waypath.h"
#include "support/TempWorkingDirectory.h"

namespace fs = std::filesystem;
using Waypath::Path;

namespace {

class WorkingDirectory : public ::testing::Test {
protected:
    // Creates a directory below Root() whose absolute name is `length` bytes long.
    std::string MakeDirectoryOfLength(std::size_t length) {
        // The name grows by "/" plus a run of 'd', each step at most 201 bytes including the
        // slash. With 202 bytes left, a 201-byte step would leave 1, room only for a lone "/". The
        // step is cut to 200 instead, leaving 2 for a final "/d".
        std::string name = cwd.Root();
        while (name.size() < length) {
            std::size_t component = std::min<std::size_t>(length - name.size(), 201);
            if (length - name.size() - component == 1) {
                --component;  // never leave room for only a lone "/"
            }
            name += "/" + std::string(component - 1, 'd');
        }
        fs::create_directories(name);
        return name;
    }

    PathsTest::TempWorkingDirectory cwd;
};

// Paths built after chdir("..") use the new directory, and ToAbsolute reads it at call time.
// builtBefore keeps the absolute value it got at construction.
TEST_F(WorkingDirectory, IsReadAnewOnEveryRequest) {
    EXPECT_EQ(Path::GetCurrentWorkingDirectoryAsString(), cwd.Cwd());
    const Path fromGetter = Path::GetCurrentWorkingDirectory();
    const Path fromDefault;
    for (const Path* path : {&fromGetter, &fromDefault}) {
        EXPECT_EQ(path->ToString(), cwd.Cwd());
        EXPECT_TRUE(path->Good());
        EXPECT_TRUE(path->IsAbsolute());
    }

    const Path builtBefore("./a");
    ASSERT_EQ(chdir(".."), 0);
    EXPECT_EQ(Path().ToString(), cwd.Root() + "/srv");
    EXPECT_EQ(Path("./a").ToString(), cwd.Root() + "/srv/a");
    EXPECT_EQ(builtBefore.ToString(), cwd.Cwd() + "/a") << "a built path must not follow chdir";
    EXPECT_EQ(Path("a").ToAbsolute().ToString(), cwd.Root() + "/srv/a");
}

// The 1023-byte name is read back in full. The 1024-byte name gives the empty text, and a default
// Path becomes the invalid "." path.
TEST_F(WorkingDirectory, NamesUpTo1023BytesFitTheBuffer) {
    const std::string fits = MakeDirectoryOfLength(1023);
    ASSERT_EQ(fits.size(), 1023u);
    ASSERT_EQ(chdir(fits.c_str()), 0);
    EXPECT_EQ(Path::GetCurrentWorkingDirectoryAsString(), fits);
    EXPECT_EQ(Path().ToString(), fits);

    const std::string tooLong = MakeDirectoryOfLength(1024);
    ASSERT_EQ(tooLong.size(), 1024u);
    ASSERT_EQ(chdir(tooLong.c_str()), 0);
    EXPECT_EQ(Path::GetCurrentWorkingDirectoryAsString(), "");
    EXPECT_FALSE(Path().Good());
    EXPECT_EQ(Path().ToString(), ".");
}

// A removed working directory makes getcwd fail: the text is empty and every
// path derived from it is the rejected, relative path ".".
TEST(WorkingDirectoryRemoved, GivesTheEmptyTextAndInvalidPaths) {
    // The previous directory is saved so the test can chdir back before its expectations run.
    const std::string previous = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "waypath-gone-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX suffix in place through the string's buffer, which is then
    // entered and removed while still current.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    ASSERT_EQ(chdir(pattern.c_str()), 0);
    ASSERT_EQ(rmdir(pattern.c_str()), 0);

    const std::string text = Path::GetCurrentWorkingDirectoryAsString();
    // Every value is built before chdir back, while the removed directory is still current.
    const Path current;
    const Path fromGetter = Path::GetCurrentWorkingDirectory();
    const Path dot(".");
    const Path below("./x");
    const Path absolute = Path("a").ToAbsolute();
    const Path alreadyAbsolute = Path("/abs").ToAbsolute();
    ASSERT_EQ(chdir(previous.c_str()), 0);

    EXPECT_EQ(text, "");
    for (const Path* path : {&current, &fromGetter, &dot}) {
        EXPECT_FALSE(path->Good());
        EXPECT_FALSE(path->IsAbsolute());
        EXPECT_EQ(path->ToString(), ".");
    }
    // "./x" loses its working-directory prefix and stays relative and invalid. ToAbsolute of "a"
    // cannot prefix anything and marks it invalid, while the already absolute "/abs" is
    // unaffected.
    EXPECT_EQ(below.ToString(), "x");
    EXPECT_FALSE(below.Good());
    EXPECT_EQ(absolute.ToString(), "a");
    EXPECT_FALSE(absolute.Good()) << "without a working directory nothing can be made absolute";
    EXPECT_EQ(alreadyAbsolute.ToString(), "/abs");
    EXPECT_TRUE(alreadyAbsolute.Good());
}

}  // namespace
