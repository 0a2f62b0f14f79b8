// The bash completion, sourced into a real bash: it offers every option of the help after
// a dash, and leaves everything else to bash's file name completion.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/PackageSupport.h"

namespace {

const std::string kCompletion = std::string(TWOFOLD_SOURCE_DIR) + "/packaging/twofold.bash";

// What the completion offers for the word being typed after "twofold" (and the word before
// it, when given), one per entry, sorted.
std::vector<std::string> Complete(const std::string& word, const std::string& before = "") {
    const std::string script =
        before.empty() ? "source \"$1\" && COMP_WORDS=(twofold \"$2\") && COMP_CWORD=1 && "
                         "_twofold && printf '%s\\n' \"${COMPREPLY[@]}\""
                       : "source \"$1\" && COMP_WORDS=(twofold \"$3\" \"$2\") && COMP_CWORD=2 && "
                         "_twofold && printf '%s\\n' \"${COMPREPLY[@]}\"";
    const e2e::RunResult run =
        package::RunCommand({"bash", "-c", script, "bash", kCompletion, word, before}, "/");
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
    EXPECT_EQ(Complete("", "--color"), std::vector<std::string>({"always", "auto", "never"}));
    EXPECT_EQ(Complete("a", "--color"), std::vector<std::string>({"always", "auto"}));
    EXPECT_EQ(Complete("", "--out"), std::vector<std::string>());
}

TEST(BashCompletion, FallsBackToFileNames) {
    const e2e::RunResult run = package::RunCommand(
        {"bash", "-c", "source \"$1\" && complete -p twofold", "bash", kCompletion}, "/");
    EXPECT_EQ(run.out, "complete -o default -F _twofold twofold\n") << run.err;
}

}  // namespace
