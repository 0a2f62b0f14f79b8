/*
 * Checks that the extension registry matches extensions regardless of letter case and logs every
 * registration to standard output with the value as given. It also checks that a value registered
 * twice in different case is stored once, and that values are kept without inspection, dots and
 * empty ones included. A guard redirects std::cout while it lives so those log lines can be
 * compared. The last test covers StringTools::ToLower, which changes ASCII capitals and only a few
 * bytes above 0x7F.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "FileExtensions.h"
#include "StringTools.h"

namespace {

// Captures what the registry writes to standard output while it is alive.
class CapturedStdout {
public:
    // captured_ is declared before previous_, so it exists when the initializer takes its buffer.
    // The destructor puts std::cout's old buffer back, so only output made while the guard lives
    // is captured.
    CapturedStdout() : previous_(std::cout.rdbuf(captured_.rdbuf())) {}
    ~CapturedStdout() { std::cout.rdbuf(previous_); }
    std::string Text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* previous_;
};

class FileExtensionsTest : public ::testing::Test {
protected:
    FileExtensions extensions;
};

TEST_F(FileExtensionsTest, MatchingIgnoresLetterCaseAndLogsTheValueAsGiven) {
    CapturedStdout out;
    extensions.AddHeaderExtension("H");
    extensions.AddSourceExtension("Cpp");

    EXPECT_EQ(out.Text(), "Registered header extension: H\nRegistered source extension: Cpp\n");
    EXPECT_TRUE(extensions.IsHeaderExtension("h"));
    EXPECT_TRUE(extensions.IsHeaderExtension("H"));
    EXPECT_TRUE(extensions.IsSourceExtension("CPP"));
    EXPECT_FALSE(extensions.IsSourceExtension("h"));
    EXPECT_FALSE(extensions.IsHeaderExtension("hpp"));
}

TEST_F(FileExtensionsTest, RegisteringAgainLogsAgainButStoresOnce) {
    CapturedStdout out;
    extensions.AddHeaderExtension("h");
    extensions.AddHeaderExtension("H");

    EXPECT_EQ(out.Text(), "Registered header extension: h\nRegistered header extension: H\n");
    // After registering "h" and then "H", the public member holds a single entry.
    EXPECT_EQ(extensions.extensionsHeader.size(), 1u);
}

TEST_F(FileExtensionsTest, ValuesAreStoredWithoutInspection) {
    CapturedStdout out;
    extensions.AddHeaderExtension(".h");
    extensions.AddHeaderExtension("");
    extensions.AddSourceExtension("inl");
    extensions.AddHeaderExtension("inl");

    EXPECT_FALSE(extensions.IsHeaderExtension("h"));
    // ".h" is stored with its dot, so plain "h" does not match while ".H" does, and "inl" is both
    // a source and a header extension.
    EXPECT_TRUE(extensions.IsHeaderExtension(".H"));
    EXPECT_TRUE(extensions.IsHeaderExtension(""));
    EXPECT_TRUE(extensions.IsHeaderExtension("INL"));
    EXPECT_TRUE(extensions.IsSourceExtension("inl"));
}

TEST(StringToolsTest, LowersAsciiAndThreeLatin1CapitalsOnly) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"ABC xyz 09", "abc xyz 09"},
        {"\xC4\x5A", "\xE4\x7A"},
        {"\xD6\xDC", "\xF6\xFC"},
        {"@[\\]^_`", "@[\\]^_`"},
        {"\xC9\xC0\xDE", "\xC9\xC0\xDE"},
        // UTF-8 capital umlauts keep their second byte and are not recognised.
        {"\xC3\x84", "\xC3\x84"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringTools::ToLower(c.input), c.expected) << "input: " << c.input;
    }
}

}  // namespace
