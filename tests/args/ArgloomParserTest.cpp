/*
 * Drives Argloom through argument vectors built as strings and checks what each key ends up
 * holding, read through GetAsOsString. A table of InferenceCase rows, each made by Free, Typed or
 * Unenforced, pairs an optional type constraint on "--k" with the values after it and the expected
 * Outcome. The loop builds a fresh parser for each row, so no key or constraint carries over.
 * Further tests cover how arguments split into keys and values, abbreviation expansion, repeated
 * Parse calls on one parser, keys kept after a failure, and Parse with an empty vector.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Argloom.h"
#include "ArgvSupport.h"

namespace {

using Argl::Argloom;
using Argl::ParamConstraint;
using ArglTest::ParseArgs;
using ArglTest::Quoted;

// One above the largest value the table accepts as an IntValue (9223372036854775807), so free
// inference cannot store it and the row expects the runtime error.
const std::string kTooBig = "9223372036854775808";
// A decimal with 5001 digits before the point; rows expect parsing to fail rather than produce a
// FloatValue.
const std::string kDecimalTooBig = "1" + std::string(5000, '0') + ".0";

// What a row expects: a stored value with the given display text, an
// ArgloomConstraintTypeMissmatch carrying the given message, or a std::runtime_error that leaves
// the key unset.
enum class Outcome { Value, Mismatch, RuntimeError };

struct InferenceCase {
    std::optional<ParamConstraint> constraint;  // on "--k"; none means free inference
    // Arguments placed after "--k"; an empty list means the key stands alone.
    std::vector<std::string> values;
    Outcome outcome;
    std::string expected;  // display text, or the mismatch message
};

// Row with no constraint, so the parser infers the kind from the text alone.
InferenceCase Free(std::vector<std::string> values, Outcome outcome, std::string expected) {
    return {std::nullopt, std::move(values), outcome, std::move(expected)};
}

InferenceCase Typed(Argl::DATA_TYPE type, std::vector<std::string> values, Outcome outcome,
                    std::string expected) {
    // The final true sets constrainType, which Describe reports and which decides whether
    // wantedType is applied.
    return {ParamConstraint::TypeSafety("--k", type, true), std::move(values), outcome,
            std::move(expected)};
}

InferenceCase Unenforced(Argl::DATA_TYPE type, std::vector<std::string> values, Outcome outcome,
                         std::string expected) {
    // The same constraint with its flag clear; the table expects these rows to behave like free
    // inference.
    return {ParamConstraint::TypeSafety("--k", type, false), std::move(values), outcome,
            std::move(expected)};
}

// Builds the trace line shown when a row fails; an enforced INT row with values 1 2 3 reads: INT
// with values ["1" "2" "3"].
std::string Describe(const InferenceCase& c) {
    // Indexed by wantedType, so the order must follow the DATA_TYPE numbers that
    // DataTypeNumbersAreStable fixes at 0 to 4.
    static const char* const names[] = {"VOID", "INT", "FLOAT", "STRING", "LIST"};
    std::string rule = "free";
    if (c.constraint) {
        rule = names[c.constraint->wantedType];
        if (!c.constraint->constrainType) {
            rule += " (not enforced)";
        }
    }
    return rule + " with values " + Quoted(c.values);
}

TEST(ArglParser, ValueInferenceTable) {
    using Argl::FLOAT;
    using Argl::INT;
    using Argl::LIST;
    using Argl::STRING;
    using Argl::VOID;
    // Short aliases keep each table row on one line.
    constexpr Outcome V = Outcome::Value;
    constexpr Outcome M = Outcome::Mismatch;
    constexpr Outcome R = Outcome::RuntimeError;

    // R rows leave expected empty because that branch checks a fixed message. For mismatches the
    // expected text is the values joined by spaces, and only the first two appear: INT with 1 2 3
    // gives "1 2", STRING with a b c gives "a b". INT drops the fraction toward zero, so 3.7 gives
    // 3 and -3.7 gives -3.
    const std::vector<InferenceCase> cases = {
        // Free inference, including the number forms that are not numbers.
        Free({}, V, "VoidValue"),
        Free({"abc"}, V, "StringValue: abc"),
        Free({"5"}, V, "IntValue: 5"),
        Free({"2.5"}, V, "FloatValue: 2.5"),
        Free({kTooBig}, R, ""),
        Free({kDecimalTooBig}, R, ""),
        Free({"1", "a", "2.5"}, V, "ListValue: [IntValue: 1, StringValue: a, FloatValue: 2.5]"),
        Free({"1", kTooBig}, R, ""),
        Free({"1.5"}, V, "FloatValue: 1.5"),
        Free({"2."}, V, "FloatValue: 2"),
        Free({"007"}, V, "IntValue: 7"),
        Free({"-7"}, V, "IntValue: -7"),
        Free({"9223372036854775807"}, V, "IntValue: 9223372036854775807"),
        Free({"-9223372036854775808"}, V, "IntValue: -9223372036854775808"),
        Free({".5"}, V, "StringValue: .5"),
        Free({"+7"}, V, "StringValue: +7"),
        Free({"1e3"}, V, "StringValue: 1e3"),
        Free({"0x10"}, V, "StringValue: 0x10"),
        Free({"1.2.3"}, V, "StringValue: 1.2.3"),
        Free({"-"}, V, "StringValue: -"),
        Free({""}, V, "StringValue: "),
        // A constraint whose flag is clear changes nothing.
        Unenforced(INT, {"abc"}, V, "StringValue: abc"),
        Unenforced(STRING, {"5"}, V, "IntValue: 5"),
        Unenforced(LIST, {}, V, "VoidValue"),
        // VOID drops whatever it is given.
        Typed(VOID, {}, V, "VoidValue"),
        Typed(VOID, {"abc"}, V, "VoidValue"),
        Typed(VOID, {"5"}, V, "VoidValue"),
        Typed(VOID, {"2.5"}, V, "VoidValue"),
        Typed(VOID, {kTooBig}, V, "VoidValue"),
        Typed(VOID, {"1", "2"}, V, "VoidValue"),
        // INT
        Typed(INT, {}, V, "VoidValue"),
        Typed(INT, {"abc"}, M, "abc"),
        Typed(INT, {"5"}, V, "IntValue: 5"),
        Typed(INT, {"3.7"}, V, "IntValue: 3"),
        Typed(INT, {"-3.7"}, V, "IntValue: -3"),
        Typed(INT, {kTooBig}, R, ""),
        Typed(INT, {"99999999999999999999.5"}, R, ""),
        Typed(INT, {"9223372036854775807.0"}, V, "IntValue: 9223372036854775807"),
        Typed(INT, {"-9223372036854775808.0"}, V, "IntValue: -9223372036854775808"),
        Typed(INT, {"9223372036854775808.0"}, R, ""),
        Typed(INT, {"1", "2", "3"}, M, "1 2"),
        // FLOAT
        Typed(FLOAT, {}, V, "VoidValue"),
        Typed(FLOAT, {"abc"}, M, "abc"),
        Typed(FLOAT, {"5"}, V, "FloatValue: 5"),
        Typed(FLOAT, {"2.5"}, V, "FloatValue: 2.5"),
        Typed(FLOAT, {kTooBig}, R, ""),
        Typed(FLOAT, {"a", "b"}, M, "a b"),
        // STRING keeps the text as typed.
        Typed(STRING, {}, V, "VoidValue"),
        Typed(STRING, {"abc"}, V, "StringValue: abc"),
        Typed(STRING, {"5"}, V, "StringValue: 5"),
        Typed(STRING, {"2.50"}, V, "StringValue: 2.50"),
        Typed(STRING, {kTooBig}, V, "StringValue: " + kTooBig),
        Typed(STRING, {"a", "b", "c"}, M, "a b"),
        // LIST
        Typed(LIST, {}, V, "ListValue: []"),
        Typed(LIST, {"a.cpp"}, V, "ListValue: [StringValue: a.cpp]"),
        Typed(LIST, {"5"}, V, "ListValue: [IntValue: 5]"),
        Typed(LIST, {"2.5"}, V, "ListValue: [FloatValue: 2.5]"),
        Typed(LIST, {kTooBig}, R, ""),
        Typed(LIST, {"1", "a", "-2.5"}, V,
              "ListValue: [IntValue: 1, StringValue: a, FloatValue: -2.5]"),
        Typed(LIST, {"a", kTooBig}, R, ""),
    };

    for (const InferenceCase& c : cases) {
        // Labels every assertion in this iteration with its row, since all rows share one test.
        SCOPED_TRACE(Describe(c));
        // A new parser per row, so no key, constraint or abbreviation from an earlier row is seen.
        Argloom parser;
        // The constructor from the vector leaves crash-on-fail on; turning it off lets the
        // mismatch rows catch the thrown ArgloomConstraintTypeMissmatch here.
        parser.SetCrashOnFail(false);
        if (c.constraint) {
            parser.RegisterConstraints({*c.constraint});
        }
        // Element 0 is the program name, then the key, then the row's values.
        std::vector<std::string> args = {"prog", "--k"};
        args.insert(args.end(), c.values.begin(), c.values.end());

        switch (c.outcome) {
            case Outcome::Value:
                ASSERT_NO_THROW(ParseArgs(parser, args));
                // ASSERT rather than EXPECT because reading a missing key throws
                // ArgloomInvalidKeyException, so the test has to stop here instead.
                ASSERT_TRUE(parser.HasParam("--k"));
                EXPECT_EQ(parser["--k"].GetAsOsString(), c.expected);
                break;
            case Outcome::Mismatch:
                try {
                    ParseArgs(parser, args);
                    ADD_FAILURE() << "no type mismatch";
                } catch (const Argl::ArgloomConstraintTypeMissmatch& failure) {
                    // What() holds only the offending values, without the fatal-line wording that
                    // ExceptionsTest checks.
                    EXPECT_EQ(failure.What(), c.expected);
                }
                break;
            case Outcome::RuntimeError:
                try {
                    ParseArgs(parser, args);
                    ADD_FAILURE() << "no runtime error";
                } catch (const std::runtime_error& failure) {
                    // Every row whose text cannot become a value expects this one message,
                    // whatever the text.
                    EXPECT_STREQ(failure.what(), "Unable to parse parameter!");
                }
                // The failed key is not stored, as RuntimeErrorKeepsTheKeysParsedBeforeIt also
                // shows.
                EXPECT_FALSE(parser.HasParam("--k"));
                break;
        }
        // A caller may keep the texts InfersAsText names and give the parser only the rest.
        if (!c.constraint && c.values.size() == 1) {
            // InfersAsText must be true exactly when free inference stores the text unchanged as a
            // StringValue. It is true for "+7", "1e3" and "", and false for "5" and for kTooBig,
            // whose expected text is empty.
            EXPECT_EQ(Argl::InfersAsText(c.values.front()),
                      c.expected == "StringValue: " + c.values.front());
        }
    }
}

// One argument vector, the keys it must produce with their display texts, and texts that must not
// become keys.
struct ScanCase {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> present;  // key, display text
    std::vector<std::string> absent;
};

TEST(ArglParser, ScanFindsKeysAndTheirValues) {
    // A repeated key keeps its first value, and "--" ends a key's values, so what follows it is
    // dropped up to the next key. "--out=x" is a key as a whole, not split at '='. A value
    // starting with one dash such as "-5" or "-x" stays a value unless the whole argument is a
    // registered abbreviation, so "-o" after "--in" becomes the key "--out".
    const std::vector<ScanCase> cases = {
        {{"prog", "-i", "a.cpp", "b.cpp", "-o", "out"},
         {{"--in", "ListValue: [StringValue: a.cpp, StringValue: b.cpp]"},
          {"--out", "StringValue: out"}},
         {"-i", "-o"}},
        {{"prog", "stray", "--out", "1"}, {{"--out", "IntValue: 1"}}, {"stray"}},
        {{"prog", "--out"}, {{"--out", "VoidValue"}}, {}},
        {{"prog", "--out", "a", "--out", "b"}, {{"--out", "StringValue: a"}}, {}},
        {{"prog", "--in", "1", "--", "2", "--out"},
         {{"--in", "IntValue: 1"}, {"--out", "VoidValue"}},
         {"--", "2"}},
        {{"prog", "--", "x"}, {}, {"--", "x"}},
        {{"prog", "--out=x"}, {{"--out=x", "VoidValue"}}, {"--out"}},
        {{"prog", "--out", "-5"}, {{"--out", "IntValue: -5"}}, {"-5"}},
        {{"prog", "--out", "-x", "-"},
         {{"--out", "ListValue: [StringValue: -x, StringValue: -]"}},
         {}},
        {{"prog", "--5"}, {{"--5", "VoidValue"}}, {}},
        {{"prog", "--in", "-o"}, {{"--in", "VoidValue"}, {"--out", "VoidValue"}}, {}},
        // Only whole arguments are abbreviations.
        {{"prog", "--in", "-ifoo", "-i=x", "-I"},
         {{"--in", "ListValue: [StringValue: -ifoo, StringValue: -i=x, StringValue: -I]"}},
         {}},
        // Keys are case-sensitive.
        {{"prog", "--IN", "a"}, {{"--IN", "StringValue: a"}}, {"--in"}},
        {{"prog", "--a", "--b", "v"}, {{"--a", "VoidValue"}, {"--b", "StringValue: v"}}, {}},
    };

    for (const ScanCase& c : cases) {
        SCOPED_TRACE(Quoted(c.args));
        Argloom parser;
        // Registered before ParseArgs, so "-i" and "-o" expand while the vector is read.
        parser.RegisterAbbreviation("-i", "--in");
        parser.RegisterAbbreviation("-o", "--out");
        ParseArgs(parser, c.args);
        // Every row starts with "prog", which the parser keeps as the executable name rather than
        // reading it as an argument.
        EXPECT_EQ(parser.GetExecutableName(), "prog");
        for (const auto& [key, text] : c.present) {
            ASSERT_TRUE(parser.HasParam(key)) << key;
            EXPECT_EQ(parser[key].GetAsOsString(), text) << key;
        }
        for (const std::string& key : c.absent) {
            EXPECT_FALSE(parser.HasParam(key)) << key;
            // Indexing an absent key throws rather than returning an empty value; the cast to void
            // discards the result.
            EXPECT_THROW(static_cast<void>(parser[key]), Argl::ArgloomInvalidKeyException) << key;
        }
    }
}

TEST(ArglParser, AbbreviationsExpandInOnePassAndTheFirstRegistrationWins) {
    Argloom parser;
    parser.RegisterAbbreviation("-i", "--in");
    // Has no effect because "-i" already maps to "--in", as GetAbbreviation below shows.
    parser.RegisterAbbreviation("-i", "--out");
    // Maps to another abbreviation; the parse below shows the target is not expanded again.
    parser.RegisterAbbreviation("-x", "-i");
    EXPECT_EQ(parser.GetAbbreviation("-i"), "--in");
    EXPECT_TRUE(parser.HasAbbreviation("-x"));
    EXPECT_FALSE(parser.HasAbbreviation("-q"));
    EXPECT_THROW(static_cast<void>(parser.GetAbbreviation("-q")), Argl::ArgloomInvalidKeyException);

    // "-x" becomes "-i", which is not looked up again; element 0 is expanded too.
    ParseArgs(parser, {"-i", "-x", "v", "-i", "w"});
    EXPECT_EQ(parser.GetExecutableName(), "--in");
    ASSERT_TRUE(parser.HasParam("--in"));
    // After element 0 the vector reads "-i" "v" "--in" "w". The first two come before any key and
    // are dropped, so "--in" holds only "w".
    EXPECT_EQ(parser["--in"].GetAsOsString(), "StringValue: w");
    EXPECT_FALSE(parser.HasParam("--out"));

    parser.ClearAbbreviations();
    EXPECT_FALSE(parser.HasAbbreviation("-i"));
    // Abbreviations cleared before parsing leave "-i" as plain text, so no "--in" key is made.
    Argloom fresh;
    fresh.RegisterAbbreviation("-i", "--in");
    fresh.ClearAbbreviations();
    ParseArgs(fresh, {"prog", "-i", "v"});
    EXPECT_FALSE(fresh.HasParam("--in"));
}

TEST(ArglParser, SecondParseAddsOnlyNewKeys) {
    Argloom parser;
    ParseArgs(parser, {"first", "--a", "1"});
    ParseArgs(parser, {"second", "--a", "2", "--b", "3"});
    EXPECT_EQ(parser.GetExecutableName(), "second");
    // Still 1: a later Parse adds "--b" and replaces the executable name, but it does not
    // overwrite a key that is already stored.
    EXPECT_EQ(parser["--a"].GetInt64(), 1);
    EXPECT_EQ(parser["--b"].GetInt64(), 3);
}

TEST(ArglParser, RuntimeErrorKeepsTheKeysParsedBeforeIt) {
    Argloom parser;
    // Keys are stored as they are read, and parsing stops at the failing "--b", so "--c" is not
    // stored either.
    EXPECT_THROW(ParseArgs(parser, {"prog", "--a", "1", "--b", kTooBig, "--c"}),
                 std::runtime_error);
    EXPECT_TRUE(parser.HasParam("--a"));
    EXPECT_FALSE(parser.HasParam("--b"));
    EXPECT_FALSE(parser.HasParam("--c"));
}

TEST(ArglParser, ConstructorFromTheVectorParsesAtOnce) {
    const char* const argv[] = {"prog", "--n", "5"};
    // This constructor parses at once; a const parser can still be read through operator[] and the
    // getters.
    const Argloom parser(3, argv);
    EXPECT_EQ(parser.GetExecutableName(), "prog");
    EXPECT_EQ(parser["--n"].GetInt32(), 5);
    // Crash-on-fail stays on unless SetCrashOnFail turns it off.
    EXPECT_TRUE(parser.GetCrashOnFail());
}

TEST(ArglParser, EmptyVectorParsesNothingButStillAppliesConstraints) {
    Argloom parser;
    // The constraint's default values {"merged"} become the string of "--out", even though Parse
    // receives no arguments.
    parser.RegisterConstraints({ParamConstraint("--out", true, Argl::STRING, {"merged"}, false)});
    // A count of zero with a null vector is accepted, and the executable name stays empty.
    parser.Parse(0, nullptr);
    EXPECT_EQ(parser.GetExecutableName(), "");
    EXPECT_EQ(parser["--out"].GetString(), "merged");

    Argloom strict;
    strict.SetCrashOnFail(false);
    // Unlike the first constraint, this one ends in true and has no default values, so an empty
    // parse throws ArgloomConstraintMissingValue.
    strict.RegisterConstraints({ParamConstraint("--in", true, Argl::LIST, {}, true)});
    const char* const argv[] = {"prog", "--in"};
    // Only the count decides what is read: argv holds "--in", but with a count of 0 or -1 none of
    // it is used.
    EXPECT_THROW(strict.Parse(0, argv), Argl::ArgloomConstraintMissingValue);
    EXPECT_THROW(strict.Parse(-1, argv), Argl::ArgloomConstraintMissingValue);
}

}  // namespace
