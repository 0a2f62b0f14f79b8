#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DepFile.h"
#include "support/ToolRun.h"

namespace {

// Make and Ninja read a blank or '#' after an odd number of backslashes as part of the name,
// after an even number as the end of it (or a comment); '$' is doubled.
TEST(DepFileTest, EscapesWhatMakeAndNinjaWouldReadAsSyntax) {
    const struct {
        std::string path;
        std::string escaped;
    } cases[] = {
        {"src/a.h", "src/a.h"},
        {"my dir/a b.h", "my\\ dir/a\\ b.h"},
        {"x#1.h", "x\\#1.h"},
        {"c$d.h", "c$$d.h"},
        {"$$", "$$$$"},
        {"back\\slash.h", "back\\slash.h"},
        {"back\\ slash.h", "back\\\\\\ slash.h"},
        {"two\\\\ b.h", "two\\\\\\\\\\ b.h"},
        {"hash\\#.h", "hash\\\\\\#.h"},
        {"tail\\", "tail\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DepFile::Escape(c.path), c.escaped) << "path: " << c.path;
    }
}

TEST(DepFileTest, ListsTargetsThenPrerequisitesEachWithAnEmptyRule) {
    EXPECT_EQ(DepFile::Text({"out.h", "out.cpp"}, {"a.cpp", "b c.h"}),
              "out.h out.cpp: \\\n  a.cpp \\\n  b\\ c.h\n\na.cpp:\n\nb\\ c.h:\n");
    EXPECT_EQ(DepFile::Text({"out dir/m.h"}, {}), "out\\ dir/m.h:\n");
}

// Every name below root with its bytes (folders end in "/"), sorted.
std::vector<std::string> Listing(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = std::filesystem::relative(item.path(), root).string();
        names.push_back(item.is_directory() ? name + "/"
                                            : name + " " + e2e::ReadBytes(item.path()).value());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file replaces an old one whole, or a failure leaves everything as it was; either way
// no temporary stays beside it.
TEST(DepFileTest, WritesWholeOrReportsWhyAndLeavesNoTemporary) {
    const std::vector<std::string> targets = {"out.h", "out.cpp"};
    const std::vector<std::string> prerequisites = {"a.cpp"};
    const std::string text = DepFile::Text(targets, prerequisites);
    const struct {
        std::vector<e2e::FixtureFile> before;
        std::string fileName;
        std::string reason;  // empty when written
        std::vector<std::string> after;
    } cases[] = {
        {{{"a.d", "old rules\n"}}, "a.d", "", {"a.d " + text}},
        {{}, "deps/a.d", "No such file or directory", {}},
        {{{"a.d/keep", "kept\n"}}, "a.d", "Is a directory", {"a.d/", "a.d/keep kept\n"}},
    };
    for (const auto& c : cases) {
        const e2e::TempDir dir;
        e2e::WriteTree(dir.Path(), c.before);
        const std::string fileName = dir.Join(c.fileName);

        ::testing::internal::CaptureStdout();
        const std::optional<Fatal> fatal = DepFile::Write(fileName, targets, prerequisites);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Writing file: " + fileName + "\n");

        if (c.reason.empty()) {
            EXPECT_FALSE(fatal) << c.fileName << ": " << fatal->text;
        } else {
            ASSERT_TRUE(fatal) << c.fileName;
            EXPECT_EQ(fatal->text, "Fail! Unable to write dependency file " + fileName +
                                       "\nFail! Reason: " + c.reason + "\n");
            EXPECT_EQ(fatal->status, Fatal::kFailStatus);
        }
        EXPECT_EQ(Listing(dir.Path()), c.after) << c.fileName;
    }
}

}  // namespace
