#include <gtest/gtest.h>

#include <string>

#include "DepFile.h"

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

}  // namespace
