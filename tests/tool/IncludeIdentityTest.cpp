#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FileDictionary.h"
#include "IncludeSearch.h"
#include "Waypath.h"

namespace {

// The loader finds the record an include line leads to by the identity of the joined text
// alone; it must be the identity of the path the search resolves, for every folder shape,
// include text and working directory. Returns whether the text join took the include.
bool ExpectSameIdentity(const FileDictionary& files, const Waypath::Path& folder,
                        const std::string& includeText) {
    SCOPED_TRACE("\"" + folder.ToString() + "\" with \"" + includeText + "\"");
    const IncludeSearch search;
    const Waypath::Path resolved = search.Resolve(folder, includeText);
    const Waypath::JoinedText joins(folder);
    std::string text;
    if (!search.ResolvedText(joins, includeText, text)) {
        return false;
    }
    EXPECT_EQ(text, resolved.ToString());
    EXPECT_EQ(joins.Absolute(), resolved.IsAbsolute());
    files.MakeIdentity(text, joins.Absolute());
    EXPECT_EQ(text, files.IdentityOf(resolved));
    return true;
}

const std::vector<std::string> kWorkingDirectories = {"", "/srv/proj", "/", "/srv/proj/"};

TEST(IncludeIdentity, TextJoinGivesTheIdentityOfTheResolvedPath) {
    const std::vector<Waypath::Path> folders = {
        Waypath::Path("src/net"),       Waypath::Path("a.cpp").Parent(),
        Waypath::Path("/srv/proj/src"), Waypath::Path("/srv/proj"),
        Waypath::Path("/srv"),          Waypath::Path("/"),
        Waypath::Path("/other/x"),      Waypath::Path(".."),
        Waypath::Path("../proj/src"),   Waypath::Path("../../.."),
        Waypath::Path("..x/y"),         Waypath::Path("sp ace/t\tab/\xc3\xa4"),
        Waypath::Path("/srv/projects"), Waypath::Path("/srv/proj/..x"),
    };
    const std::vector<std::string> texts = {
        "a.h",
        "../a.h",
        "../../a.h",
        "../../../../../a.h",
        "./a.h",
        "sub//b.h",
        "a/../..",
        "..",
        ".",
        "",
        "/abs.h",
        "//abs.h",
        "x/",
        "...h",
        "..h",
        "../proj/a.h",
        "../proj",
        "./../proj/.",
        "..//..//a.h",
        "a\\b c.h",
        "x/../../srv/proj/b.h",
    };
    for (const std::string& workingDirectory : kWorkingDirectories) {
        const FileDictionary files(workingDirectory);
        for (const Waypath::Path& folder : folders) {
            for (const std::string& text : texts) {
                const bool taken = ExpectSameIdentity(files, folder, text);
                // Only a text that names no file below the folder is left to the path.
                EXPECT_EQ(taken, !text.empty() && text.front() != '/')
                    << folder.ToString() << " with " << text;
            }
        }
    }
}

// Folders and texts from names, "." and ".." (the working directory's own names among
// them), so that joins climb out of the working directory, back into it and above the root.
TEST(IncludeIdentity, TextJoinGivesTheIdentityOfTheResolvedPathForGeneratedCases) {
    static const char* const kPieces[] = {"srv", "proj", "..", ".", "..", "a.h", "b", "..x"};
    std::mt19937 generator(1214u);
    const auto pieces = [&generator](std::size_t most) {
        std::string text;
        const std::size_t count = generator() % (most + 1);
        for (std::size_t i = 0; i < count; ++i) {
            text += (i == 0 ? "" : (generator() % 8 == 0 ? "//" : "/"));
            text += kPieces[generator() % (sizeof kPieces / sizeof *kPieces)];
        }
        return text;
    };
    int taken = 0;
    for (int round = 0; round < 3000; ++round) {
        const FileDictionary files(kWorkingDirectories[generator() % kWorkingDirectories.size()]);
        const std::string folderText = (generator() % 2 == 0 ? "/" : "") + pieces(5);
        const Waypath::Path folder =
            folderText.empty() ? Waypath::Path("a").Parent() : Waypath::Path(folderText);
        taken += ExpectSameIdentity(files, folder, pieces(6)) ? 1 : 0;
    }
    EXPECT_GT(taken, 2000);
}

TEST(IncludeIdentity, SearchFoldersLeaveTheJoinToThePath) {
    const IncludeSearch search({Waypath::Path("include")});
    std::string text;
    EXPECT_FALSE(search.ResolvedText(Waypath::JoinedText(Waypath::Path("src")), "a.h", text));
}

}  // namespace
