// How --suggest reads the compiler command it is given and the errors the compiler writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suggest/CompileCheck.h"
#include "suggest/CompilerCommand.h"

namespace {

// Blanks and tabs split words; single quotes, double quotes and a backslash keep a blank inside a
// word, and '' still yields an empty word. An unclosed quote and a line of blanks both give no
// words.
TEST(CompilerCommand, SplitsOnBlanksAndKeepsQuotedBlanks) {
    const struct {
        std::string text;
        std::vector<std::string> words;
    } rows[] = {
        {"gcc", {"gcc"}},
        {"  gcc  -std=c99\t-DNDEBUG ", {"gcc", "-std=c99", "-DNDEBUG"}},
        {"c++ -I 'my gen' -D\"A=1 2\"", {"c++", "-I", "my gen", "-DA=1 2"}},
        {"cc -I my\\ gen ''", {"cc", "-I", "my gen", ""}},
        // Shell syntax is only text here: nothing runs it.
        {"cc $(rm -rf x); ls", {"cc", "$(rm", "-rf", "x);", "ls"}},
        {"cc 'open", {}},
        {"   ", {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CompilerCommand::Split(row.text), row.words) << row.text;
    }
}

// Place drops the column, so src/a.h:14:9 gives src/a.h:14, and keeps the colons inside
// C:/odd:name.h. Warnings, include notes and the compilation terminated line are not counted, but
// a fatal error is. A linker's multiple definition takes the place twofold, and its collect2 line
// adds nothing to the count.
TEST(CompileCheck, TakesTheFirstErrorAtItsPlaceAndCountsThemAll) {
    const struct {
        std::string output;
        std::string place;
        std::string text;
        std::size_t count;
    } rows[] = {
        {"In file included from merged.cpp:3:\n"
         "src/a.h:12:5: warning: unused variable 'x'\n"
         "src/a.h:14:9: error: 'Point' does not name a type\n"
         "b.c:2:1: error: redefinition of 'helper'\n",
         "src/a.h:14", "'Point' does not name a type", 2},
        {"tab.h:3: error: expected identifier\n", "tab.h:3", "expected identifier", 1},
        {"main.cpp:1:10: fatal error: lib/a.h: No such file or directory\ncompilation "
         "terminated.\n",
         "main.cpp:1", "lib/a.h: No such file or directory", 1},
        {"C:/odd:name.h:7:2: error: x\n", "C:/odd:name.h:7", "x", 1},
        {"/usr/bin/ld: use.o: in function `f':\n"
         "use.cpp:(.text+0x0): multiple definition of `f'; merged.o:(.text+0x0): first defined "
         "here\ncollect2: error: ld returned 1 exit status\n",
         "twofold", "multiple definition of `f'", 1},
    };
    for (const auto& row : rows) {
        std::size_t count = 0;
        const std::optional<CompileError> error = CompileCheck::FirstError(row.output, count);
        ASSERT_TRUE(error.has_value()) << row.output;
        EXPECT_EQ(error->Place(), row.place) << row.output;
        EXPECT_EQ(error->text, row.text) << row.output;
        EXPECT_EQ(count, row.count) << row.output;
    }
    // Starting at 7 shows the count is reset when nothing is found: a warning and a collect2 line
    // alone give no error.
    std::size_t count = 7;
    EXPECT_FALSE(CompileCheck::FirstError("a.h:1:1: warning: w\ncollect2: error: x\n", count));
    EXPECT_EQ(count, 0u);
}

TEST(CompileCheck, NamesWhatTheLinkerFoundDefinedTwice) {
    const struct {
        std::string text;
        std::string name;
    } rows[] = {
        {"multiple definition of `twice'", "twice"},
        {"multiple definition of \u2018twice\u2019", "twice"},
        {"multiple definition of `lib::detail::twice(int)'", "twice"},
        {"'Point' was not declared in this scope", ""},
    };
    for (const auto& row : rows) {
        // The name comes out bare under either kind of quotes, with scope and parameter list cut
        // away; any other message gives an empty name.
        EXPECT_EQ((CompileError{"", 0, row.text}).DefinedTwice(), row.name) << row.text;
    }
}

}  // namespace
