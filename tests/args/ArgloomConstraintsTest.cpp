/*
 * Tests how Argloom applies registered ParamConstraint records while parsing. It covers defaults
 * for absent keys, required keys, type checks, replacement of a key's earlier registration and the
 * order in which failures are reported. The fixture turns crash-on-fail off so failures come back
 * as exceptions. The death tests keep it on and check, in a child process, the exact line and exit
 * code of each fatal failure. Each case passes ParseArgs a word list that starts with a program
 * name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Argloom.h"
#include "ArgvSupport.h"

namespace {

using Argl::Argloom;
using Argl::ParamConstraint;
using ArglTest::ParseArgs;

// Four words used as a list default; they stay StringValues in the inferred list.
const std::vector<std::string> kSourceDefaults = {"cpp", "c", "c++", "cxx"};

// The tool's own kind of set-up, with failures thrown instead of ending the process.
class ArglConstraints : public ::testing::Test {
protected:
    // With crash-on-fail off, a failure is thrown instead of ending the process, so each case can
    // catch it.
    ArglConstraints() { parser.SetCrashOnFail(false); }

    Argloom parser;
};

// A default-built record is empty, untyped and optional. TypeSafety constrains the type but gives
// no default and is not required, even though its third argument is true.
TEST_F(ArglConstraints, RecordsAreBuiltFieldByField) {
    const ParamConstraint plain;
    EXPECT_EQ(plain.key, "");
    EXPECT_FALSE(plain.constrainType);
    EXPECT_EQ(plain.wantedType, Argl::VOID);
    EXPECT_TRUE(plain.defaultValue.empty());
    EXPECT_FALSE(plain.required);

    const ParamConstraint full("--out", true, Argl::STRING, {"merged"}, true);
    EXPECT_EQ(full.key, "--out");
    EXPECT_TRUE(full.constrainType);
    EXPECT_EQ(full.wantedType, Argl::STRING);
    EXPECT_EQ(full.defaultValue, std::vector<std::string>{"merged"});
    EXPECT_TRUE(full.required);

    const ParamConstraint safety = ParamConstraint::TypeSafety("--n", Argl::INT, true);
    EXPECT_EQ(safety.key, "--n");
    EXPECT_TRUE(safety.constrainType);
    EXPECT_EQ(safety.wantedType, Argl::INT);
    EXPECT_TRUE(safety.defaultValue.empty());
    EXPECT_FALSE(safety.required);
}

TEST_F(ArglConstraints, DefaultsFillAbsentKeysThroughTheSameInference) {
    // No key is on the command line, so defaults are inferred the way parsed words are. "5"
    // becomes an IntValue even under LIST, and an unconstrained two-word default becomes a list of
    // mixed types. --out-header has neither default nor presence, so it stays absent without a
    // missing-value failure.
    parser.RegisterConstraints({
        ParamConstraint("--out", true, Argl::STRING, {"merged"}, true),
        ParamConstraint("--file-extensions-source", true, Argl::LIST, kSourceDefaults, true),
        ParamConstraint("--five", true, Argl::LIST, {"5"}, false),
        ParamConstraint("--free", false, Argl::VOID, {"1", "x"}, false),
        ParamConstraint::TypeSafety("--out-header", Argl::STRING, true),
    });
    ParseArgs(parser, {"prog"});

    EXPECT_EQ(parser["--out"].GetAsOsString(), "StringValue: merged");
    EXPECT_EQ(parser["--file-extensions-source"].GetAsOsString(),
              "ListValue: [StringValue: cpp, StringValue: c, StringValue: c++, StringValue: cxx]");
    EXPECT_EQ(parser["--five"].GetAsOsString(), "ListValue: [IntValue: 5]");
    EXPECT_EQ(parser["--free"].GetAsOsString(), "ListValue: [IntValue: 1, StringValue: x]");
    EXPECT_FALSE(parser.HasParam("--out-header"));
    EXPECT_THROW(static_cast<void>(parser["--out-header"]), Argl::ArgloomInvalidKeyException);
}

// A key given without a value is kept as given, an empty list or a VoidValue, with no default, no
// missing-value failure and no type mismatch even for STRING. With a value given, that value wins
// over the default.
TEST_F(ArglConstraints, PresentKeysAreNeitherDefaultedNorRequired) {
    parser.RegisterConstraints({
        ParamConstraint("--in", true, Argl::LIST, {}, true),
        ParamConstraint("--out", true, Argl::STRING, {"merged"}, true),
    });
    ParseArgs(parser, {"prog", "--in", "--out"});
    EXPECT_EQ(parser["--in"].GetAsOsString(), "ListValue: []");
    EXPECT_EQ(parser["--out"].GetAsOsString(), "VoidValue");

    Argloom withValue;
    withValue.RegisterConstraints({ParamConstraint("--out", true, Argl::STRING, {"merged"}, true)});
    ParseArgs(withValue, {"prog", "--out", "x"});
    EXPECT_EQ(withValue["--out"].GetString(), "x");
}

TEST_F(ArglConstraints, RequiredWithoutTypeFailsWhenAbsentAndInfersFreelyWhenPresent) {
    // With constrainType false the wanted STRING is ignored, so "5" is inferred as an int;
    // required still fails when the key is absent.
    parser.RegisterConstraints({ParamConstraint("--n", false, Argl::STRING, {}, true)});
    try {
        ParseArgs(parser, {"prog"});
        ADD_FAILURE() << "no missing-value failure";
    } catch (const Argl::ArgloomConstraintMissingValue& failure) {
        EXPECT_EQ(failure.What(), "--n");
    }
    ParseArgs(parser, {"prog", "--n", "5"});
    EXPECT_EQ(parser["--n"].GetAsOsString(), "IntValue: 5");
}

TEST_F(ArglConstraints, MissingValueWithCrashOffThrowsAndWritesNothing) {
    // Even with a required key missing, nothing reaches standard error, and keys parsed before the
    // check stay in the parser.
    parser.RegisterConstraints({ParamConstraint("--in", true, Argl::LIST, {}, true)});
    ::testing::internal::CaptureStderr();
    std::string message;
    try {
        ParseArgs(parser, {"prog", "--other", "1"});
    } catch (const Argl::ArgloomConstraintMissingValue& failure) {
        message = failure.What();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(message, "--in");
    EXPECT_TRUE(parser.HasParam("--other")) << "keys parsed before the failure are kept";
}

// A default that fails its wanted type throws a type mismatch naming the value. An unconstrained
// default too large to parse throws a plain runtime error, and the key is left out.
TEST_F(ArglConstraints, BadDefaultIsATypeMismatchOrARuntimeError) {
    parser.RegisterConstraints({ParamConstraint("--n", true, Argl::INT, {"abc"}, false)});
    try {
        ParseArgs(parser, {"prog"});
        ADD_FAILURE() << "no type mismatch";
    } catch (const Argl::ArgloomConstraintTypeMissmatch& failure) {
        EXPECT_EQ(failure.What(), "abc");
    }

    Argloom tooBig;
    // tooBig is not the fixture's parser, so it turns crash-on-fail off itself.
    tooBig.SetCrashOnFail(false);
    tooBig.RegisterConstraints(
        {ParamConstraint("--n", false, Argl::VOID, {"9223372036854775808"}, false)});
    try {
        ParseArgs(tooBig, {"prog"});
        ADD_FAILURE() << "no runtime error";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "Unable to parse parameter!");
    }
    EXPECT_FALSE(tooBig.HasParam("--n"));
}

// Registering a key again replaces the whole record, not single fields: the first call's default
// is gone, and required now holds. ClearConstraints drops every record, so parsing then asks for
// nothing.
TEST_F(ArglConstraints, LaterRegistrationWhollyReplacesTheEarlierOne) {
    parser.RegisterConstraints({ParamConstraint("--out", true, Argl::STRING, {"merged"}, false)});
    parser.RegisterConstraints({ParamConstraint("--out", false, Argl::VOID, {}, true)});
    const ParamConstraint* registered = parser.GetConstraintForKey("--out");
    ASSERT_NE(registered, nullptr);
    EXPECT_TRUE(registered->defaultValue.empty());
    EXPECT_EQ(parser.GetConstraintForKey("--in"), nullptr);
    EXPECT_THROW(ParseArgs(parser, {"prog"}), Argl::ArgloomConstraintMissingValue);

    parser.ClearConstraints();
    EXPECT_EQ(parser.GetConstraintForKey("--out"), nullptr);
    EXPECT_NO_THROW(ParseArgs(parser, {"prog"}));
    EXPECT_FALSE(parser.HasParam("--out"));
}

TEST_F(ArglConstraints, FirstRegisteredMissingKeyIsReported) {
    const std::vector<std::string> keys = {"--e", "--b", "--d", "--a", "--c", "--f"};
    // The missing-key failure names the key registered first, whichever key that is, not the first
    // alphabetically nor the one registered again.
    for (std::size_t first = 0; first < keys.size(); ++first) {
        // Rotate so that each key is registered first once.
        std::vector<ParamConstraint> constraints;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // (first + i) % 6 rotates the list: with first = 2 the order is --d, --a, --c, --f,
            // --e, --b, and --d must be reported.
            constraints.emplace_back(keys[(first + i) % keys.size()], false, Argl::VOID,
                                     std::vector<std::string>{}, true);
        }
        Argloom rotated;
        rotated.SetCrashOnFail(false);
        rotated.RegisterConstraints(constraints);
        // Re-registering keeps a key's place.
        rotated.RegisterConstraints({constraints.back()});
        try {
            ParseArgs(rotated, {"prog"});
            ADD_FAILURE() << "no missing-value failure";
        } catch (const Argl::ArgloomConstraintMissingValue& failure) {
            EXPECT_EQ(failure.What(), keys[first]);
        }
    }
}

TEST_F(ArglConstraints, TypeFailureDuringTheScanComesBeforeMissingKeys) {
    parser.RegisterConstraints({
        ParamConstraint("--in", true, Argl::LIST, {}, true),
        ParamConstraint::TypeSafety("--out", Argl::STRING, true),
    });
    try {
        // Words are scanned in order: --a is stored, and --out with two words fails its STRING
        // type. That failure is thrown before the absent required --in is checked, and --out is
        // not stored.
        ParseArgs(parser, {"prog", "--a", "1", "--out", "a", "b"});
        ADD_FAILURE() << "no type mismatch";
    } catch (const Argl::ArgloomConstraintTypeMissmatch& failure) {
        EXPECT_EQ(failure.What(), "a b");
    }
    EXPECT_TRUE(parser.HasParam("--a"));
    EXPECT_FALSE(parser.HasParam("--out"));
}

// The fatal lines end the process, so they are checked in a child.
class ArglFatalDeathTest : public ::testing::Test {
protected:
    // Matches the child's standard error exactly, so any extra text fails the test.
    static ::testing::Matcher<const std::string&> ExactOutput(const std::string& text) {
        return ::testing::Eq(text);
    }
};

// With crash-on-fail at its default of on, a missing required key ends the process with code 14
// after one line.
TEST_F(ArglFatalDeathTest, MissingRequiredKeyWritesItsLineAndExitsWith14) {
    const auto run = [] {
        Argloom parser;
        parser.RegisterConstraints({ParamConstraint("--in", true, Argl::LIST, {}, true)});
        ParseArgs(parser, {"prog", "--out", "x"});
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(14),
                ExactOutput("Fatal error: Missing required command-line parameter \"--in\"!\n"));
}

// Three words for a STRING key end the process with code 15 after one line naming the rejected
// words.
TEST_F(ArglFatalDeathTest, TypeMismatchWritesItsLineAndExitsWith15) {
    const auto run = [] {
        Argloom parser;
        parser.RegisterConstraints({ParamConstraint("--out", true, Argl::STRING, {"m"}, true)});
        ParseArgs(parser, {"prog", "--out", "a", "b", "c"});
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(15),
                ExactOutput("Fatal error: Command-line parameter value-type mismatch at \"a b\"!\n"));
}

TEST_F(ArglFatalDeathTest, TypeMismatchOfADefaultExitsWith15) {
    const auto run = [] {
        Argloom parser;
        parser.RegisterConstraints({ParamConstraint("--n", true, Argl::INT, {"abc"}, false)});
        ParseArgs(parser, {"prog"});
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(15),
                ExactOutput("Fatal error: Command-line parameter value-type mismatch at \"abc\"!\n"));
}

// Crash-on-fail starts on. With it off, the exception caught through the base class keeps its
// concrete type and its message: the rejected words for a mismatch, the key for a missing value.
TEST(ArglFatal, CrashOffRethrowsCopiesOfTheSameClassAndMessage) {
    Argloom parser;
    EXPECT_TRUE(parser.GetCrashOnFail());
    parser.SetCrashOnFail(false);
    EXPECT_FALSE(parser.GetCrashOnFail());
    parser.RegisterConstraints({ParamConstraint::TypeSafety("--n", Argl::FLOAT, true)});

    try {
        ParseArgs(parser, {"prog", "--n", "x", "y"});
        ADD_FAILURE() << "no failure";
    } catch (const Argl::ArgloomConstraintException& failure) {
        EXPECT_NE(dynamic_cast<const Argl::ArgloomConstraintTypeMissmatch*>(&failure), nullptr);
        EXPECT_EQ(failure.What(), "x y");
    }

    // Adds --m beside the --n record; --n is not required, so with no words only --m's missing
    // value fails.
    parser.RegisterConstraints({ParamConstraint("--m", false, Argl::VOID, {}, true)});
    try {
        ParseArgs(parser, {"prog"});
        ADD_FAILURE() << "no failure";
    } catch (const Argl::ArgloomConstraintException& failure) {
        EXPECT_NE(dynamic_cast<const Argl::ArgloomConstraintMissingValue*>(&failure), nullptr);
        EXPECT_EQ(failure.What(), "--m");
    }
}

}  // namespace
