// The man page against the tool it documents: every option and exit status of the built
// binary's --help is in it, it carries the binary's version, and it renders without warnings.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/PackageSupport.h"

namespace {

using package::Contains;
using package::RunCommand;

std::string HelpText() {
    const e2e::RunResult run = e2e::RunProgram(TWOFOLD_BINARY, {"--help"}, "/");
    EXPECT_EQ(run.status, 0) << run.Describe();
    return run.out;
}

std::string ManSource() {
    const auto source = e2e::ReadBytes(TWOFOLD_MAN_PAGE);
    EXPECT_TRUE(source.has_value()) << TWOFOLD_MAN_PAGE;
    return source.value_or("");
}

// The man page's source with roff's escaped minus signs as plain dashes and font changes
// removed, so options read as they are typed.
std::string ManTextAsTyped() {
    std::string text = std::regex_replace(ManSource(), std::regex(R"(\\-)"), "-");
    return std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
}

// Whether word stands in text on its own, not as part of a longer option or word.
bool HasWord(const std::string& text, const std::string& word) {
    static const std::string wordChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-";
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const auto end = at + word.size();
        const bool openBefore = at == 0 || wordChars.find(text[at - 1]) == std::string::npos;
        const bool openAfter = end == text.size() || wordChars.find(text[end]) == std::string::npos;
        if (openBefore && openAfter) {
            return true;
        }
    }
    return false;
}

TEST(ManPage, NamesEveryOptionOfTheHelp) {
    const std::vector<std::string> options = package::HelpOptions(HelpText());
    // Far fewer would mean the help's layout changed and the reading above went wrong.
    ASSERT_GE(options.size(), 20u) << HelpText();
    const std::string man = ManTextAsTyped();
    for (const std::string& option : options) {
        EXPECT_TRUE(HasWord(man, option)) << "not in doc/twofold.1.in: " << option;
    }
}

TEST(ManPage, ListsEveryExitStatusOfTheHelp) {
    const std::vector<std::string> statuses = package::HelpExitStatuses(HelpText());
    ASSERT_FALSE(statuses.empty()) << HelpText();
    const std::string man = ManSource();
    const auto exitSection = man.find(".SH EXIT STATUS");
    ASSERT_NE(exitSection, std::string::npos);
    const std::string section = man.substr(exitSection, man.find(".SH ", exitSection + 1));
    for (const std::string& status : statuses) {
        EXPECT_TRUE(Contains(section, ".TP\n.B " + status + "\n")) << "status " << status;
    }
}

TEST(ManPage, CarriesTheVersionTheToolPrints) {
    EXPECT_EQ(package::ManPageVersion(ManSource()), package::VersionOf(TWOFOLD_BINARY));
    EXPECT_EQ(package::VersionOf(TWOFOLD_BINARY), TWOFOLD_VERSION);
}

TEST(ManPage, RendersWithoutWarnings) {
    const e2e::RunResult groff =
        RunCommand({"groff", "-ww", "-man", "-Tutf8", TWOFOLD_MAN_PAGE}, "/");
    EXPECT_EQ(groff.status, 0) << groff.err;
    EXPECT_EQ(groff.err, "");
    EXPECT_TRUE(Contains(groff.out, "TWOFOLD(1)")) << groff.out;

    const e2e::RunResult man = RunCommand(
        {"MANWIDTH=80", "LC_ALL=C.UTF-8", "man", "--warnings", "-l", TWOFOLD_MAN_PAGE}, "/");
    EXPECT_EQ(man.status, 0) << man.err;
    EXPECT_EQ(man.err, "");
    for (const char* section :
         {"NAME", "SYNOPSIS", "OPTIONS", "CONSOLE", "EXIT STATUS", "EXAMPLES"}) {
        EXPECT_TRUE(Contains(man.out, std::string("\n") + section + "\n")) << section;
    }
}

}  // namespace
