// The bash completion, sourced into a real bash: it offers every option of the help after
// a dash, response files after an @, only folders as the values of -I, and leaves everything
// else to bash's file name completion.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/PackageSupport.h"

namespace {

const std::string kCompletion = std::string(TWOFOLD_SOURCE_DIR) + "/packaging/twofold.bash";

// What the completion offers for the last of `words`, typed after "twofold" in `folder`, one
// per entry, sorted.
std::vector<std::string> Complete(const std::vector<std::string>& words,
                                  const std::string& folder = "/") {
    const std::string script =
        "source \"$1\" && shift && COMP_WORDS=(twofold \"$@\") && COMP_CWORD=$# && "
        "_twofold && printf '%s\\n' \"${COMPREPLY[@]}\"";
    std::vector<std::string> args = {"bash", "-c", script, "bash", kCompletion};
    args.insert(args.end(), words.begin(), words.end());
    const e2e::RunResult run = package::RunCommand(args, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> offered;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            offered.push_back(line);
        }
    }
    std::sort(offered.begin(), offered.end());
    return offered;
}

std::vector<std::string> Complete(const std::string& word) {
    return Complete(std::vector<std::string>{word});
}

TEST(BashCompletion, OffersEveryOptionOfTheHelp) {
    const e2e::RunResult help = e2e::RunProgram(TWOFOLD_BINARY, {"--help"}, "/");
    const std::vector<std::string> options = package::HelpOptions(help.out);
    ASSERT_GE(options.size(), 20u) << help.out;
    const std::vector<std::string> offered = Complete("-");
    for (const std::string& option : options) {
        EXPECT_TRUE(std::binary_search(offered.begin(), offered.end(), option))
            << "not offered: " << option;
    }
}

TEST(BashCompletion, CompletesTheOptionBeingTypedAndNothingElse) {
    const struct {
        std::string word;
        std::vector<std::string> offered;
    } cases[] = {
        {"--w", {"--warn-conditional", "--warn-moved", "--write-if-changed"}},
        {"--out-h", {"--out-header", "--out-header-ext"}},
        {"--ver", {"--version"}},
        {"--nothing", {}},
        // No dash: bash completes file names (complete -o default) when nothing is offered.
        {"src/ma", {}},
        {"", {}},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Complete(row.word), row.offered) << "word: " << row.word;
    }
}

TEST(BashCompletion, OffersTheColorWordsAfterColor) {
    EXPECT_EQ(Complete(std::vector<std::string>{"--color", ""}), std::vector<std::string>({"always", "auto", "never"}));
    EXPECT_EQ(Complete(std::vector<std::string>{"--color", "a"}), std::vector<std::string>({"always", "auto"}));
    EXPECT_EQ(Complete(std::vector<std::string>{"--out", ""}), std::vector<std::string>());
    EXPECT_EQ(Complete(std::vector<std::string>{"--list-format", ""}), std::vector<std::string>({"json", "text"}));
}

TEST(BashCompletion, FallsBackToFileNames) {
    const e2e::RunResult run = package::RunCommand(
        {"bash", "-c", "source \"$1\" && complete -p twofold", "bash", kCompletion}, "/");
    EXPECT_EQ(run.out, "complete -o default -F _twofold twofold\n") << run.err;
}

// A folder with files and folders whose names begin alike, so each answer shows what it
// leaves out.
class CompletionInFolder : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::WriteTree(dir_.Path(), {{"inputs.txt", ""},
                                     {"inputs-more.txt", ""},
                                     {"inline.h", ""},
                                     {"include/lib.h", ""},
                                     {"include/sub/x.h", ""},
                                     {"inc2/.keep", ""}});
    }
    std::vector<std::string> In(const std::vector<std::string>& words) const {
        return Complete(words, dir_.Path());
    }

private:
    e2e::TempDir dir_;
};

TEST_F(CompletionInFolder, CompletesResponseFilesAfterTheAt) {
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> offered;
    } cases[] = {
        {{"-i", "@inp"}, {"@inputs-more.txt", "@inputs.txt"}},
        {{"@inc"}, {"@inc2/", "@include/"}},
        {{"--in", "a.cpp", "@include/"}, {"@include/lib.h", "@include/sub/"}},
        {{"@nothing"}, {}},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(In(row.words), row.offered) << "words: " << ::testing::PrintToString(row.words);
    }
}

TEST_F(CompletionInFolder, OffersOnlyFoldersAsIncludeFolders) {
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> offered;
    } cases[] = {
        {{"-I", "in"}, {"inc2", "include"}},
        {{"--include-dir", "in"}, {"inc2", "include"}},
        // Every value of the option, not only its first.
        {{"-i", "a.cpp", "-I", "inc2", "include/"}, {"include/sub"}},
        {{"-Iinc2", "in"}, {"inc2", "include"}},
        {{"-I", "inline.h"}, {}},
        // Joined to -I, as compilers take it.
        {{"-Iin"}, {"-Iinc2/", "-Iinclude/"}},
        // After another option, file names again (from bash's own completion).
        {{"-I", "include", "-i", "in"}, {}},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(In(row.words), row.offered) << "words: " << ::testing::PrintToString(row.words);
    }
}

}  // namespace
