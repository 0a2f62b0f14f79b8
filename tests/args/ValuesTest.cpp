/*
 * Checks the Argl value classes on their own: the text each kind formats, what each Get request
 * returns or throws, how floats convert to integers and to double, and who owns values held in
 * lists and parameters. A fixture swaps in a global locale with a comma decimal point for one test
 * and restores it afterwards. The copying AddValue and Parameter overloads store deep copies,
 * while the unique_ptr overloads hold the value handed over. Both kinds reject null with
 * std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Argloom.h"

namespace {

using Argl::FloatValue;
using Argl::IntValue;
using Argl::ListValue;
using Argl::StringValue;
using Argl::Value;
using Argl::VoidValue;

// Prints more digits than LDBL_DIG so the failure traces can tell close long doubles apart.
std::string ToText(long double number) {
    std::ostringstream os;
    os.precision(LDBL_DIG + 3);
    os << number;
    return os.str();
}

TEST(ArglValues, NumbersFormatLikeAClassicStreamWithDefaultSettings) {
    struct Case {
        long double number;
        std::string text;
    };
    // The texts follow a default stream's six significant digits: 1234567 becomes 1.23457e+06
    // while 123456 stays whole, and 0.00001 switches to exponent form where 0.0001 does not.
    const std::vector<Case> floats = {
        {2.5L, "2.5"},
        {1.0L / 3.0L, "0.333333"},
        {1e6L, "1e+06"},
        {5.0L, "5"},
        {-0.5L, "-0.5"},
        {123456.0L, "123456"},
        {1234567.0L, "1.23457e+06"},
        {0.0001L, "0.0001"},
        {0.00001L, "1e-05"},
        {-2.0L / 3.0L, "-0.666667"},
        {1e100L, "1e+100"},
        {0.0L, "0"},
    };
    for (const Case& c : floats) {
        SCOPED_TRACE("float " + ToText(c.number));
        const FloatValue value(c.number);
        EXPECT_EQ(value.GetString(), c.text);
        EXPECT_EQ(value.GetAsOsString(), "FloatValue: " + c.text);
    }

    // Integers print in full with no grouping, LLONG_MIN included.
    const std::vector<std::pair<long long, std::string>> ints = {
        {-42, "-42"},
        {0, "0"},
        {1000000, "1000000"},
        {LLONG_MAX, "9223372036854775807"},
        {LLONG_MIN, "-9223372036854775808"},
    };
    for (const auto& [number, text] : ints) {
        SCOPED_TRACE("int " + text);
        const IntValue value(number);
        EXPECT_EQ(value.GetString(), text);
        EXPECT_EQ(value.GetAsOsString(), "IntValue: " + text);
    }
}

// A global locale with a comma decimal point and digit grouping must not leak into the text.
class ArglValuesUnderCommaLocale : public ::testing::Test {
protected:
    // A facet with a comma decimal point, '.' as separator and groups of three digits, so 1234.5
    // prints as 1.234,5 under it.
    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    void SetUp() override {
        // std::locale::global returns the locale it replaced, and TearDown puts it back so later
        // tests see the usual formatting.
        previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    }
    void TearDown() override { std::locale::global(previous); }

    std::locale previous;
};

TEST_F(ArglValuesUnderCommaLocale, FormattingIgnoresTheGlobalLocale) {
    std::ostringstream probe;
    probe << 1234.5;
    // Confirms the swap took effect, so a pass cannot come from an unchanged locale.
    ASSERT_EQ(probe.str(), "1.234,5") << "the test locale is not in effect";

    EXPECT_EQ(FloatValue(1234.5L).GetString(), "1234.5");
    EXPECT_EQ(IntValue(1234567).GetString(), "1234567");
}

TEST(ArglValues, DisplayTextOfListsNestsBrackets) {
    ListValue empty;
    EXPECT_EQ(empty.GetAsOsString(), "ListValue: []");
    EXPECT_TRUE(empty.GetList().empty());

    ListValue inner;
    const VoidValue nothing;
    const FloatValue half(2.5L);
    // Stack values can be added because the list keeps copies, as AddValueStoresAnIndependentCopy
    // shows.
    inner.AddValue(&nothing);
    inner.AddValue(&half);

    ListValue outer;
    const IntValue one(1);
    const StringValue abc("abc");
    outer.AddValue(&one);
    outer.AddValue(&abc);
    outer.AddValue(&inner);
    outer.AddValue(&empty);

    const std::string expected =
        "ListValue: [IntValue: 1, StringValue: abc, ListValue: [VoidValue, FloatValue: 2.5], "
        "ListValue: []]";
    // Nested lists show their own brackets inside the outer ones, with ", " between elements.
    EXPECT_EQ(outer.GetAsOsString(), expected);

    std::ostringstream os;
    // operator<< prints the same display text, both through a Value reference and directly.
    os << static_cast<const Value&>(outer) << '|' << abc;
    EXPECT_EQ(os.str(), expected + "|StringValue: abc");
}

TEST(ArglValues, EachKindAnswersOnlyTheRequestsThatFitIt) {
    // One letter per request: Int64, Int32, Float64, Float32, String, List;
    // 'y' answers, 'x' throws ArgloomValueNotConvertibleException.
    struct Case {
        std::string name;
        std::function<std::unique_ptr<Value>()> make;
        Argl::DATA_TYPE kind;
        std::string answers;
    };
    // The StringValue of "12" still refuses numeric requests, so the text is not parsed on
    // request. IntValue and FloatValue answer every numeric request but not GetList.
    const std::vector<Case> cases = {
        {"VoidValue", [] { return std::make_unique<VoidValue>(); }, Argl::VOID, "xxxxxx"},
        {"IntValue", [] { return std::make_unique<IntValue>(7); }, Argl::INT, "yyyyyx"},
        {"FloatValue", [] { return std::make_unique<FloatValue>(7.5L); }, Argl::FLOAT, "yyyyyx"},
        {"StringValue of digits", [] { return std::make_unique<StringValue>("12"); }, Argl::STRING,
         "xxxxyx"},
        {"ListValue", [] { return std::make_unique<ListValue>(); }, Argl::LIST, "xxxxxy"},
    };
    const std::vector<std::function<void(const Value&)>> requests = {
        [](const Value& v) { static_cast<void>(v.GetInt64()); },
        [](const Value& v) { static_cast<void>(v.GetInt32()); },
        [](const Value& v) { static_cast<void>(v.GetFloat64()); },
        [](const Value& v) { static_cast<void>(v.GetFloat32()); },
        [](const Value& v) { static_cast<void>(v.GetString()); },
        [](const Value& v) { static_cast<void>(v.GetList()); },
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Value> value = c.make();
        EXPECT_EQ(value->GetDataType(), c.kind) << c.name;
        // Taken before the requests so the last check can show that a throwing request left the
        // value unchanged.
        const std::string before = value->GetAsOsString();
        for (std::size_t i = 0; i < requests.size(); ++i) {
            SCOPED_TRACE(c.name + ", request " + std::to_string(i));
            if (c.answers[i] == 'y') {
                EXPECT_NO_THROW(requests[i](*value));
            } else {
                EXPECT_THROW(requests[i](*value), Argl::ArgloomValueNotConvertibleException);
            }
        }
        EXPECT_EQ(value->GetAsOsString(), before) << "a failed request changed " << c.name;
    }
}

TEST(ArglValues, DataTypeNumbersAreStable) {
    // Four bytes and the numbers 0 to 4, which Describe in ArgloomParserTest uses as array
    // indices.
    static_assert(sizeof(Argl::DATA_TYPE) == 4);
    EXPECT_EQ(static_cast<int>(Argl::VOID), 0);
    EXPECT_EQ(static_cast<int>(Argl::INT), 1);
    EXPECT_EQ(static_cast<int>(Argl::FLOAT), 2);
    EXPECT_EQ(static_cast<int>(Argl::STRING), 3);
    EXPECT_EQ(static_cast<int>(Argl::LIST), 4);
}

TEST(ArglValues, IntegerConversionsOfAnIntValue) {
    const long long twoTo32 = 1LL << 32;
    // GetInt32 keeps the low 32 bits: 2^32 + 1 gives 1, 0x80000000 gives INT_MIN, and LLONG_MIN +
    // 5 gives 5.
    EXPECT_EQ(IntValue(twoTo32 + 1).GetInt32(), 1);
    EXPECT_EQ(IntValue(0x80000000LL).GetInt32(), INT_MIN);
    EXPECT_EQ(IntValue(0xFFFFFFFFLL).GetInt32(), -1);
    EXPECT_EQ(IntValue(-1).GetInt32(), -1);
    EXPECT_EQ(IntValue(LLONG_MIN + 5).GetInt32(), 5);
    // The int and long long conversions agree with GetInt32 and GetInt64.
    EXPECT_EQ(static_cast<int>(IntValue(twoTo32 + 3)), 3);
    EXPECT_EQ(static_cast<long long>(IntValue(twoTo32 + 3)), twoTo32 + 3);

    EXPECT_EQ(IntValue(LLONG_MAX).GetFloat64(), 9223372036854775807.0L);
    // 2^53 + 1 has no double; the nearest (even) one is 2^53.
    EXPECT_EQ(IntValue((1LL << 53) + 1).GetFloat32(), 9007199254740992.0);
}

TEST(ArglValues, FloatToIntegerTruncatesAndSaturates) {
    struct Case {
        long double number;
        long long int64;
        int int32;
    };
    const long double inf = std::numeric_limits<long double>::infinity();
    // Conversion drops the fraction toward zero, clamps values outside each range to that range's
    // limits, and gives 0 for NaN. For example, 3e9 is 3000000000 as int64 but INT_MAX as int32.
    const std::vector<Case> cases = {
        {2.9L, 2, 2},
        {-2.9L, -2, -2},
        {-0.5L, 0, 0},
        {3e9L, 3000000000LL, INT_MAX},
        {-3e9L, -3000000000LL, INT_MIN},
        {2147483647.9L, 2147483647LL, INT_MAX},
        {-2147483648.9L, -2147483648LL, INT_MIN},
        {2147483648.0L, 2147483648LL, INT_MAX},
        {-9223372036854775808.0L, LLONG_MIN, INT_MIN},
        {9223372036854775808.0L, LLONG_MAX, INT_MAX},
        {1e30L, LLONG_MAX, INT_MAX},
        {-1e30L, LLONG_MIN, INT_MIN},
        {inf, LLONG_MAX, INT_MAX},
        {-inf, LLONG_MIN, INT_MIN},
        {std::numeric_limits<long double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("float " + ToText(c.number));
        const FloatValue value(c.number);
        EXPECT_EQ(value.GetInt64(), c.int64);
        EXPECT_EQ(value.GetInt32(), c.int32);
    }
}

TEST(ArglValues, FloatKeepsExtendedPrecisionUntilAskedForADouble) {
    const long double third = 1.0L / 3.0L;
    const FloatValue value(third);
    // GetFloat64 and the long double conversion return the stored value unrounded; GetFloat32 and
    // the double conversion round it to double.
    EXPECT_EQ(value.GetFloat64(), third);
    EXPECT_EQ(static_cast<long double>(value), third);
    EXPECT_EQ(value.GetFloat32(), static_cast<double>(third));
    EXPECT_EQ(static_cast<double>(value), static_cast<double>(third));
    // Rounding changes 1/3 only when long double has more mantissa bits than double, so the
    // difference is checked only then.
    if (std::numeric_limits<long double>::digits > std::numeric_limits<double>::digits) {
        EXPECT_NE(value.GetFloat64(), static_cast<long double>(value.GetFloat32()));
    }
}

TEST(ArglValues, FloatBeyondTheDoubleRangeRoundsToInfinityOrTheLargestDouble) {
    // These values can only be built when long double has a wider exponent range than double.
    if (std::numeric_limits<long double>::max_exponent <=
        std::numeric_limits<double>::max_exponent) {
        GTEST_SKIP() << "long double is no wider than double here";
    }
    const double inf = std::numeric_limits<double>::infinity();
    // 2^1100 lies beyond every double, so it converts to an infinity of the same sign.
    const long double huge = std::ldexp(1.0L, 1100);
    EXPECT_EQ(FloatValue(huge).GetFloat32(), inf);
    EXPECT_EQ(FloatValue(-huge).GetFloat32(), -inf);

    // Just above DBL_MAX but below the halfway point to 2^1024: rounds down to DBL_MAX.
    const long double aboveMax = static_cast<long double>(DBL_MAX) * (1.0L + 0x1p-60L);
    EXPECT_EQ(FloatValue(aboveMax).GetFloat32(), DBL_MAX);
    // The halfway point itself rounds to even, which is the infinity.
    const long double halfway = std::ldexp(2.0L - 0x1p-53L, 1023);
    EXPECT_EQ(FloatValue(halfway).GetFloat32(), inf);
    EXPECT_EQ(FloatValue(std::nextafter(halfway, 0.0L)).GetFloat32(), DBL_MAX);
}

TEST(ArglValues, AddValueStoresAnIndependentCopy) {
    ListValue list;
    auto source = std::make_unique<StringValue>("kept");
    list.AddValue(source.get());
    ASSERT_EQ(list.GetList().size(), 1u);
    // The stored pointer differs from the source, and the list still prints "kept" after the
    // source is freed.
    EXPECT_NE(list.GetList()[0], source.get());
    source.reset();
    EXPECT_EQ(list.GetAsOsString(), "ListValue: [StringValue: kept]");

    // ListValue converts to its vector of element pointers, which is the same vector GetValue
    // returns by reference.
    const std::vector<Value*> pointers = list;
    EXPECT_EQ(pointers, list.GetList());
    EXPECT_EQ(&list.GetValue(), &list.GetList());

    // A null pointer throws and leaves the list as it was.
    EXPECT_THROW(list.AddValue(nullptr), std::invalid_argument);
    EXPECT_EQ(list.GetList().size(), 1u);
}

// Builds [1.5, [2, "x"]] from stack values; because AddValue copies them, the result outlives this
// function.
std::unique_ptr<ListValue> MakeNestedList() {
    auto inner = std::make_unique<ListValue>();
    const IntValue two(2);
    const StringValue text("x");
    inner->AddValue(&two);
    inner->AddValue(&text);
    auto outer = std::make_unique<ListValue>();
    const FloatValue one(1.5L);
    outer->AddValue(&one);
    outer->AddValue(inner.get());
    return outer;
}

TEST(ArglValues, DeepCopyOfANestedListSharesNothing) {
    const std::string text =
        "ListValue: [FloatValue: 1.5, ListValue: [IntValue: 2, StringValue: x]]";

    auto source = MakeNestedList();
    // Deepcopy returns a new object, which this unique_ptr frees.
    std::unique_ptr<Value> copy(source->Deepcopy());
    ASSERT_EQ(copy->GetDataType(), Argl::LIST);
    const Value* sourceInner = source->GetList()[1];
    const Value* copyInner = copy->GetList()[1];
    EXPECT_NE(copyInner, sourceInner);
    // Inner lists and their elements are separate objects, so freeing the source leaves the copy
    // intact.
    EXPECT_NE(copyInner->GetList()[0], sourceInner->GetList()[0]);
    source.reset();
    EXPECT_EQ(copy->GetAsOsString(), text);

    // The reverse case: freeing the copy leaves the source intact.
    auto second = MakeNestedList();
    std::unique_ptr<Value> secondCopy(second->Deepcopy());
    secondCopy.reset();
    EXPECT_EQ(second->GetAsOsString(), text);
}

TEST(ArglValues, DeepCopyKeepsKindAndContent) {
    const std::vector<std::shared_ptr<Value>> values = {
        std::make_shared<VoidValue>(), std::make_shared<IntValue>(-3),
        std::make_shared<FloatValue>(0.25L), std::make_shared<StringValue>("s")};
    for (const auto& value : values) {
        std::unique_ptr<Value> copy(value->Deepcopy());
        EXPECT_NE(copy.get(), value.get());
        EXPECT_EQ(copy->GetDataType(), value->GetDataType());
        EXPECT_EQ(copy->GetAsOsString(), value->GetAsOsString());
    }
}

TEST(ArglValues, ParameterOwnsItsOwnCopy) {
    auto value = MakeNestedList();
    const std::string text = value->GetAsOsString();
    {
        // The parameter holds a deep copy, so resetting the value afterwards does not change the
        // parameter's text.
        const Argl::Parameter parameter("--in", value.get());
        EXPECT_EQ(parameter.Key(), "--in");
        EXPECT_NE(parameter.GetValue(), value.get());
        value.reset();
        EXPECT_EQ(parameter.GetValue()->GetAsOsString(), text);
    }

    auto kept = std::make_unique<IntValue>(4);
    { const Argl::Parameter parameter("--n", kept.get()); }
    EXPECT_EQ(kept->GetInt64(), 4);

    EXPECT_THROW(Argl::Parameter("--x", nullptr), std::invalid_argument);
}

// The overloads that take a value over hold that very value, and reject a null one as the
// copying ones do.
TEST(ArglValues, ValuesHandedOverAreHeldWithoutACopy) {
    ListValue list;
    auto element = std::make_unique<StringValue>("moved");
    const Value* const elementAddress = element.get();
    // Moved in, the object is held as it is, at the same address.
    list.AddValue(std::move(element));
    ASSERT_EQ(list.GetList().size(), 1u);
    EXPECT_EQ(list.GetList()[0], elementAddress);
    EXPECT_THROW(list.AddValue(std::unique_ptr<Value>()), std::invalid_argument);
    EXPECT_EQ(list.GetList().size(), 1u);

    auto nested = MakeNestedList();
    const std::string text = nested->GetAsOsString();
    const Value* const nestedAddress = nested.get();
    // The whole nested list is taken over without a copy, so the address and text stay the same.
    const Argl::Parameter parameter("--in", std::move(nested));
    EXPECT_EQ(parameter.GetValue(), nestedAddress);
    EXPECT_EQ(parameter.GetValue()->GetAsOsString(), text);
    EXPECT_THROW(Argl::Parameter("--x", std::unique_ptr<Value>()), std::invalid_argument);
}

}  // namespace
