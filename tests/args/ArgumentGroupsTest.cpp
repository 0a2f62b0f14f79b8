// The rule that splits arguments into keys and values, on its own and as Parse applies it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Argloom.h"
#include "ArgvSupport.h"

namespace {

using Texts = std::vector<std::string>;

// Copies the string_view pieces of a group into owned strings so they compare against Texts with
// EXPECT_EQ.
Texts Copied(const std::vector<std::string_view>& views) {
    return Texts(views.begin(), views.end());
}

TEST(ArgumentGroups, KeysAreTwoDashesAndMoreAndEveryDoubleDashEndsValues) {
    // Each row gives a text, whether it starts a key and whether it ends a value list. "--" ends
    // values without being a key, "---" counts as a key, and single-dash texts do neither.
    const struct {
        const char* argument;
        bool key;
        bool endsValues;
    } rows[] = {
        {"--in", true, true}, {"--x", true, true},  {"--", false, true},    {"-i", false, false},
        {"-", false, false},  {"", false, false},   {"a--b", false, false}, {"---", true, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Argl::IsKeyArgument(row.argument), row.key) << row.argument;
        EXPECT_EQ(Argl::EndsValueList(row.argument), row.endsValues) << row.argument;
    }
}

TEST(ArgumentGroups, ValuesRunUpToTheNextDoubleDash) {
    const Texts arguments = {"prog", "lead", "--a", "1", "-x", "--", "2", "--b", "--a", "3"};
    // Start index 1 skips the program name, so "lead", which comes before the first double dash,
    // is leading text.
    const Argl::GroupedArguments grouped = Argl::GroupArguments(arguments, 1);
    EXPECT_EQ(Copied(grouped.leading), Texts({"lead"}));
    ASSERT_EQ(grouped.groups.size(), 4u);
    const Texts heads = {"--a", "--", "--b", "--a"};
    const std::vector<Texts> values = {{"1", "-x"}, {"2"}, {}, {"3"}};
    // Indices count positions in the whole vector, element 0 included.
    const std::vector<std::size_t> headIndices = {2, 5, 7, 8};
    for (std::size_t i = 0; i < heads.size(); ++i) {
        EXPECT_EQ(grouped.groups[i].head, heads[i]) << i;
        EXPECT_EQ(grouped.groups[i].headIndex, headIndices[i]) << i;
        EXPECT_EQ(Copied(grouped.groups[i].values), values[i]) << i;
    }
    // An empty vector gives no groups. Called without a start index, {"a", "b"} keeps both texts
    // as leading, the first one included.
    EXPECT_TRUE(Argl::GroupArguments({}).groups.empty());
    EXPECT_EQ(Copied(Argl::GroupArguments({"a", "b"}).leading), Texts({"a", "b"}));
}

// Parse reads the groups: the values after a lone "--" belong to no key.
TEST(ArgumentGroups, ParseTakesEveryKeyGroupAndPassesOverTheRest) {
    Argl::Argloom parser;
    // The "--" group holds "y" but is not stored, and the second "--a" with "z" leaves "x" in
    // place.
    ArglTest::ParseArgs(parser, {"prog", "stray", "--a", "x", "--", "y", "--b", "--a", "z"});
    EXPECT_EQ(parser["--a"].GetString(), "x");
    EXPECT_EQ(parser["--b"].GetDataType(), Argl::VOID);
    EXPECT_FALSE(parser.HasParam("--"));
    EXPECT_FALSE(parser.HasParam("stray"));
}

}  // namespace
