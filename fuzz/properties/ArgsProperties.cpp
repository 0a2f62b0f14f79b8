/*
 * Checks the argument parser, the command-line check and response-file splitting against models
 * worked out independently. CheckArgsProperties splits the fuzz input at NUL bytes into an argv,
 * registers the tool's options on a fresh Argloom, and builds a Model of what Parse should leave:
 * scanned values, defaults, missing required keys and the first failure. After parsing it compares
 * the failure, the executable name and each parameter's kind, value and accessor behaviour, and
 * probes keys that must be absent. The arguments after the first then go through
 * CheckCommandLineCheck and a quoting round trip through ResponseFiles::Split. Findings gather in
 * one Verdict; an empty returned text means every property held.
 */
#include "ArgsProperties.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <variant>
#include <vector>

#include "ArgloomInstance.h"
#include "CommandLineCheck.h"
#include "OptionTable.h"
#include "ResponseFiles.h"
#include "Verdict.h"

namespace fuzzprops {
namespace {

// Every option of the tool: the keys whose defaults and required flags the model checks.
// The constraints themselves are read from the parser that the tool's own table set up.
std::vector<std::string> ToolKeys() {
    std::vector<std::string> keys;
    for (const OptionRow& option : OptionTable::All()) {
        keys.emplace_back(option.longName);
    }
    return keys;
}

// The value a key should hold, worked out without the library's inference.
struct Expected {
    // VOID marks an occurrence with no value; integer is read for INT, number for FLOAT, text for
    // STRING and elements for LIST.
    Argl::DATA_TYPE type = Argl::VOID;
    long long integer = 0;
    long double number = 0;
    std::string text;
    std::vector<Expected> elements;
};

// CheckArgsProperties maps the parser's three caught exception types onto these kinds, and
// CheckFailure indexes its names by their order.
enum class FailureKind { TYPE_MISMATCH, MISSING_VALUE, UNPARSABLE_NUMBER };

struct Failure {
    FailureKind kind;
    std::string message;
};

// The message predicted for an out-of-range number, compared with what() of the std::runtime_error
// the parse throws.
const char* const kUnparsable = "Unable to parse parameter!";

// An optional minus, one or more digits, then optionally a point and more digits.
bool LooksNumeric(const std::string& text) {
    // Examples: "-12", "3.5" and "7." pass; "-", ".5", "+1" and "1e3" fail.
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    if (i == digitsStart) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
    }
    return i == text.size();
}

// The number of a numeric text; nothing when the conversion reports it out of range.
std::optional<Expected> Convert(const std::string& text) {
    Expected value;
    // errno is cleared first so a stale ERANGE from an earlier call is not read as this
    // conversion's.
    errno = 0;
    // A point makes the value FLOAT even when whole, so "2.0" is a FLOAT 2.
    if (text.find('.') != std::string::npos) {
        value.type = Argl::FLOAT;
        value.number = std::strtold(text.c_str(), nullptr);
    } else {
        value.type = Argl::INT;
        value.integer = std::strtoll(text.c_str(), nullptr, 10);
        // number mirrors the integer so the value stays right when InferNumber retypes it as
        // FLOAT.
        value.number = static_cast<long double>(value.integer);
    }
    // strtoll clamps "99999999999999999999" to LLONG_MAX and sets ERANGE; the model then predicts
    // an UNPARSABLE_NUMBER failure.
    if (errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

// Without a type constraint: non-numeric text becomes a STRING, numeric text an INT or FLOAT by
// Convert, and an out-of-range number gives nothing with an UNPARSABLE_NUMBER failure.
std::optional<Expected> InferFreely(const std::string& text, std::optional<Failure>& failure) {
    if (!LooksNumeric(text)) {
        Expected value;
        value.type = Argl::STRING;
        value.text = text;
        return value;
    }
    std::optional<Expected> number = Convert(text);
    if (!number) {
        failure = Failure{FailureKind::UNPARSABLE_NUMBER, kUnparsable};
    }
    return number;
}

// Each element is inferred freely, even under a LIST constraint; the first element that fails ends
// the list with nothing, its failure already set.
std::optional<Expected> InferList(const std::vector<std::string>& values,
                                  std::optional<Failure>& failure) {
    Expected list;
    list.type = Argl::LIST;
    for (const std::string& text : values) {
        std::optional<Expected> element = InferFreely(text, failure);
        if (!element) {
            return std::nullopt;
        }
        list.elements.push_back(*element);
    }
    return list;
}

// A single value under an INT or FLOAT constraint.
std::optional<Expected> InferNumber(Argl::DATA_TYPE wanted, const std::string& text,
                                    std::optional<Failure>& failure) {
    // Text such as "abc" under a numeric constraint is a TYPE_MISMATCH whose message is the text
    // itself, unlike an out-of-range number.
    if (!LooksNumeric(text)) {
        failure = Failure{FailureKind::TYPE_MISMATCH, text};
        return std::nullopt;
    }
    std::optional<Expected> number = Convert(text);
    // A decimal beyond the integer range does not convert to an integer either.
    const long double limit = 9223372036854775808.0L;
    if (number && wanted == Argl::INT && number->type == Argl::FLOAT) {
        // Decimal text under INT keeps its integer part, truncated toward zero: "3.9" gives 3,
        // "-3.9" gives -3.
        const long double truncated = std::trunc(number->number);
        // The >= rejects 2^63 itself, which long long cannot hold, while -2^63 is still accepted.
        if (truncated < -limit || truncated >= limit) {
            number.reset();
        } else {
            number->integer = static_cast<long long>(truncated);
        }
    }
    if (!number) {
        failure = Failure{FailureKind::UNPARSABLE_NUMBER, kUnparsable};
        return std::nullopt;
    }
    // The type becomes the wanted one, so "5" under FLOAT is a FLOAT 5 and "2.5" under INT an INT
    // 2.
    number->type = wanted;
    return number;
}

// The value of one occurrence of a key under its constraint (null: none), or the failure.
std::optional<Expected> ValueOf(const Argl::ParamConstraint* constraint,
                                const std::vector<std::string>& values,
                                std::optional<Failure>& failure) {
    // Constrained only when the table has a constraint for the key and that constraint asks for a
    // type; otherwise values are inferred freely.
    const bool constrained = constraint != nullptr && constraint->constrainType;
    const Argl::DATA_TYPE wanted = constrained ? constraint->wantedType : Argl::VOID;
    Expected value;
    // No values, or a constraint wanting VOID, gives VOID whatever was written, except that an
    // empty occurrence under a LIST constraint is an empty LIST.
    if (values.empty() || (constrained && wanted == Argl::VOID)) {
        value.type =
            constrained && wanted == Argl::LIST && values.empty() ? Argl::LIST : Argl::VOID;
        return value;
    }
    // Two or more values form a list unless a non-LIST type is wanted; the mismatch message joins
    // only the first two, so "--k 1 2 3" gives "1 2".
    if (values.size() >= 2) {
        if (constrained && wanted != Argl::LIST) {
            failure = Failure{FailureKind::TYPE_MISMATCH, values[0] + " " + values[1]};
            return std::nullopt;
        }
        return InferList(values, failure);
    }
    const std::string& text = values.front();
    if (!constrained) {
        return InferFreely(text, failure);
    }
    switch (wanted) {
        case Argl::STRING:
            value.type = Argl::STRING;
            value.text = text;
            return value;
        // LIST with a single value gives a one-element list.
        case Argl::LIST:
            return InferList(values, failure);
        case Argl::INT:
        case Argl::FLOAT:
            return InferNumber(wanted, text, failure);
        case Argl::VOID:
            break;
    }
    return value;
}

// What Parse should leave behind: the executable name, the parameters and the failure.
struct Model {
    std::string executableName;
    std::map<std::string, Expected> scanned;   // from the command line, first occurrence
    std::map<std::string, Expected> defaults;  // filled in for absent keys
    std::optional<Failure> failure;
    std::vector<std::string> missing;  // required keys without default that are absent
};

// A key needs at least three characters, so a bare "--" starts no key and BuildModel skips it like
// a stray value.
bool IsKey(const std::string& arg) {
    return arg.size() >= 3 && arg.compare(0, 2, "--") == 0;
}

// A bare "--" still ends the values of the key before it: in "--k 1 -- 2" the key gets 1 and 2
// belongs to nothing.
bool EndsValues(const std::string& arg) {
    return arg.size() >= 2 && arg.compare(0, 2, "--") == 0;
}

// Replaces each abbreviation by its full key, then walks from index 1; each key collects the
// following arguments up to the next argument starting with "--", and arguments before the first
// key are skipped. A failure returns at once, so scanned holds only keys before it; otherwise each
// tool key absent from the line gets its default, or is listed as missing when required.
Model BuildModel(std::vector<std::string> args, const Argl::Argloom& table) {
    Model model;
    for (std::string& arg : args) {
        if (table.HasAbbreviation(arg)) {
            arg = table.GetAbbreviation(arg);
        }
    }
    if (!args.empty()) {
        model.executableName = args[0];
    }
    std::size_t index = 1;
    while (index < args.size()) {
        if (!IsKey(args[index])) {
            ++index;
            continue;
        }
        const std::string& key = args[index];
        std::vector<std::string> values;
        for (++index; index < args.size() && !EndsValues(args[index]); ++index) {
            values.push_back(args[index]);
        }
        std::optional<Expected> value =
            ValueOf(table.GetConstraintForKey(key), values, model.failure);
        if (model.failure) {
            return model;
        }
        // emplace keeps an existing entry, so a repeated key keeps its first value, though a later
        // occurrence is still evaluated and can fail the model.
        model.scanned.emplace(key, *value);
    }
    for (const std::string& key : ToolKeys()) {
        const Argl::ParamConstraint* constraint = table.GetConstraintForKey(key);
        if (constraint == nullptr || model.scanned.count(key)) {
            continue;
        }
        // A default runs through ValueOf like a written value, so a default that does not fit its
        // constraint fails the model too.
        if (!constraint->defaultValue.empty()) {
            std::optional<Expected> value =
                ValueOf(constraint, constraint->defaultValue, model.failure);
            if (model.failure) {
                return model;
            }
            model.defaults.emplace(key, *value);
        } else if (constraint->required) {
            model.missing.emplace_back(key);
        }
    }
    return model;
}

std::string StreamText(long long integer) {
    std::ostringstream text;
    text << integer;
    return text.str();
}

// Default stream precision: 2.5 gives "2.5" and 1234567.0 gives "1.23457e+06"; GetString must give
// the same text.
std::string StreamText(long double number) {
    std::ostringstream text;
    text << number;
    return text.str();
}

// Calls every accessor; each must throw exactly when the value's kind cannot give it.
void CheckAccessors(Verdict& verdict, const Argl::Value& value, const std::string& where) {
    const Argl::DATA_TYPE type = value.GetDataType();
    const bool numeric = type == Argl::INT || type == Argl::FLOAT;
    const auto expectThrowsUnless = [&](bool gives, const char* accessor, auto call) {
        bool threw = false;
        try {
            call();
        } catch (const Argl::ArgloomValueNotConvertibleException&) {
            threw = true;
        }
        // threw != gives: the check fails when an accessor threw for a kind that gives it, or gave
        // a value for one that does not.
        verdict.Expect(threw != gives,
                       where + ": " + accessor + (threw ? " threw" : " gave a value"));
    };
    expectThrowsUnless(numeric, "GetInt64", [&] { (void)value.GetInt64(); });
    expectThrowsUnless(numeric, "GetInt32", [&] { (void)value.GetInt32(); });
    expectThrowsUnless(numeric, "GetFloat64", [&] { (void)value.GetFloat64(); });
    expectThrowsUnless(numeric, "GetFloat32", [&] { (void)value.GetFloat32(); });
    // GetString must also work on INT and FLOAT values, but not on LIST or VOID.
    expectThrowsUnless(numeric || type == Argl::STRING, "GetString",
                       [&] { (void)value.GetString(); });
    expectThrowsUnless(type == Argl::LIST, "GetList", [&] { (void)value.GetList(); });
    // The caller owns the copy, held in a unique_ptr; it must print like the original.
    const std::unique_ptr<Argl::Value> copy(value.Deepcopy());
    verdict.Expect(copy->GetAsOsString() == value.GetAsOsString(), where + ": deep copy differs");
}

// The kind is compared first and the function stops on any failure so far, so the casts below only
// ever meet a value of the matching kind.
void CheckValue(Verdict& verdict, const Argl::Value& value, const Expected& expected,
                const std::string& where) {
    verdict.Expect(value.GetDataType() == expected.type,
                   where + ": kind " + std::to_string(value.GetDataType()) + ", expected " +
                       std::to_string(expected.type));
    if (!verdict.Ok()) {
        return;
    }
    CheckAccessors(verdict, value, where);
    switch (expected.type) {
        case Argl::INT:
            verdict.Expect(static_cast<const Argl::IntValue&>(value).GetValue() == expected.integer,
                           where + ": integer " + value.GetString());
            // The text must equal a plain stream of the expected integer, so "-0" parses to 0 and
            // must print "0".
            verdict.Expect(value.GetString() == StreamText(expected.integer),
                           where + ": integer text " + Quote(value.GetString()));
            break;
        case Argl::FLOAT:
            verdict.Expect(
                static_cast<const Argl::FloatValue&>(value).GetValue() == expected.number,
                where + ": number " + value.GetString());
            verdict.Expect(value.GetString() == StreamText(expected.number),
                           where + ": number text " + Quote(value.GetString()));
            break;
        case Argl::STRING:
            verdict.Expect(value.GetString() == expected.text,
                           where + ": text " + Quote(value.GetString()));
            break;
        case Argl::LIST: {
            const std::vector<Argl::Value*>& elements = value.GetList();
            verdict.Expect(elements.size() == expected.elements.size(),
                           where + ": " + std::to_string(elements.size()) + " elements");
            // Stops at the first failing element; a size mismatch has already failed the verdict,
            // so expected.elements is never indexed past its end.
            for (std::size_t i = 0; verdict.Ok() && i < elements.size(); ++i) {
                CheckValue(verdict, *elements[i], expected.elements[i],
                           where + " element " + std::to_string(i));
            }
            break;
        }
        case Argl::VOID:
            break;
    }
}

// Each expected key must be present; the loop stops at the first failure, so the message names the
// first broken key in the map's sorted order.
void CheckParameters(Verdict& verdict, const Argl::Argloom& parser,
                     const std::map<std::string, Expected>& parameters) {
    for (const auto& [key, expected] : parameters) {
        verdict.Expect(parser.HasParam(key), "key " + Quote(key) + " is missing");
        if (!verdict.Ok()) {
            return;
        }
        CheckValue(verdict, parser[key], expected, "key " + Quote(key));
    }
}

// A key the parse must not hold: operator[] must refuse it.
void CheckAbsent(Verdict& verdict, const Argl::Argloom& parser, const std::string& key) {
    verdict.Expect(!parser.HasParam(key), "key " + Quote(key) + " should be absent");
    bool refused = false;
    try {
        (void)parser[key];
    } catch (const Argl::ArgloomInvalidKeyException&) {
        refused = true;
    }
    verdict.Expect(refused, "absent key " + Quote(key) + " was not refused");
}

// The model's own failure wins; otherwise the first missing required key predicts a MISSING_VALUE
// carrying that key as its message. With no prediction the parse must not fail at all.
void CheckFailure(Verdict& verdict, const Model& model, const std::optional<Failure>& failure) {
    // The order matches FailureKind's enumerators, which the lambda indexes.
    static const char* const kNames[] = {"type mismatch", "missing value", "unparsable number"};
    const auto name = [](FailureKind kind) { return kNames[static_cast<int>(kind)]; };
    std::optional<Failure> expected = model.failure;
    if (!expected && !model.missing.empty()) {
        expected = Failure{FailureKind::MISSING_VALUE, model.missing.front()};
    }
    if (!expected) {
        verdict.Expect(!failure, failure ? std::string("unexpected ") + name(failure->kind) +
                                               " failure: " + Quote(failure->message)
                                         : std::string());
        return;
    }
    verdict.Expect(failure.has_value(), std::string("expected a ") + name(expected->kind) +
                                            " failure: " + Quote(expected->message));
    if (!failure) {
        return;
    }
    verdict.Expect(failure->kind == expected->kind, std::string("got a ") + name(failure->kind) +
                                                        " failure, expected a " +
                                                        name(expected->kind));
    // With several required keys absent, which one is named is the parser's choice.
    const bool namesMissingKey = failure->kind == FailureKind::MISSING_VALUE && !model.failure &&
                                 std::find(model.missing.begin(), model.missing.end(),
                                           failure->message) != model.missing.end();
    verdict.Expect(
        namesMissingKey || failure->message == expected->message,
        "failure message " + Quote(failure->message) + ", expected " + Quote(expected->message));
}

// Empty input gives no arguments, but each NUL separates two, so "a\0" gives "a" and an empty
// string, and a lone NUL gives two empty strings.
std::vector<std::string> SplitAtNul(std::string_view input) {
    std::vector<std::string> args;
    if (input.empty()) {
        return args;
    }
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = input.find('\0', begin);
        args.emplace_back(input.substr(begin, end - begin));
        if (end == std::string_view::npos) {
            return args;
        }
        begin = end + 1;
    }
}

// The command-line check, worked out from the rules rather than from its code: the arguments
// split and abbreviated, then the first unknown option, stray value or repeated single-value
// option, else every option once with the values of all its occurrences.
struct CheckModel {
    std::optional<std::string> failure;  // the first line; an unknown option has a hint after it
    std::vector<std::string> normalised;
};

bool IsShortForm(const std::string& argument) {
    return std::any_of(OptionTable::All().begin(), OptionTable::All().end(),
                       [&](const OptionRow& option) {
                           return !option.shortName.empty() && argument == option.shortName;
                       });
}

// joined[i]: argument i was joined to -I or -D and is no short form, so it stays a value.
std::vector<std::string> SplitAndAbbreviate(const std::vector<std::string>& arguments,
                                            std::vector<bool>& joined) {
    std::vector<std::string> expanded;
    for (std::string rest : arguments) {
        bool split = false;
        // Peels -I or -D prefixes repeatedly: "-I-Dx" gives "-I", "-D", "x", and only the final
        // remainder can be marked joined, and only when it is no short form itself. A bare "-I"
        // has size 2 and is not split.
        while (rest.size() > 2 &&
               (rest.compare(0, 2, "-I") == 0 || rest.compare(0, 2, "-D") == 0)) {
            expanded.push_back(rest.substr(0, 2));
            joined.push_back(false);
            rest.erase(0, 2);
            split = true;
        }
        // joined gets one entry per expanded argument, so the two vectors stay aligned index for
        // index.
        joined.push_back(split && !IsShortForm(rest));
        expanded.push_back(rest);
    }
    // Any argument equal to a short form, a split-off remainder included, becomes its long name.
    for (std::string& argument : expanded) {
        for (const OptionRow& option : OptionTable::All()) {
            if (!option.shortName.empty() && argument == option.shortName) {
                argument = std::string(option.longName);
                break;
            }
        }
    }
    return expanded;
}

bool StartsWithDashes(const std::string& argument) {
    return argument.compare(0, 2, "--") == 0;
}

// Failures are sought in passes in a fixed order: an unknown option anywhere, then a value before
// any option, then a flag with values or an --include-dir without one, then a repeated
// single-value option. So an unknown option late in the list beats a stray value early on.
CheckModel BuildCheckModel(const std::vector<std::string>& arguments) {
    CheckModel model;
    std::vector<bool> joined;
    const std::vector<std::string> expanded = SplitAndAbbreviate(arguments, joined);
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        const std::string& argument = expanded[i];
        // A dash and a letter that is no short form: an option written with one dash.
        const bool singleDash = !joined[i] && argument.size() >= 2 && argument[0] == '-' &&
                                ((argument[1] >= 'a' && argument[1] <= 'z') ||
                                 (argument[1] >= 'A' && argument[1] <= 'Z'));
        // Digits after one dash, such as "-5", are no option, so they pass here as values.
        if ((StartsWithDashes(argument) && OptionTable::FindLong(argument) == nullptr) ||
            singleDash) {
            model.failure = "Fail! Unknown option: " + argument;
            return model;
        }
    }
    // Occurrences in order: the option and its values.
    std::vector<std::pair<const OptionRow*, std::vector<std::string>>> occurrences;
    for (const std::string& argument : expanded) {
        if (StartsWithDashes(argument)) {
            // FindLong cannot give null here, because the first pass refused every unknown
            // argument starting with "--".
            occurrences.push_back({OptionTable::FindLong(argument), {}});
        } else if (occurrences.empty()) {
            model.failure = "Fail! Argument without an option: " + argument;
            return model;
        } else {
            occurrences.back().second.push_back(argument);
        }
    }
    for (const auto& [option, values] : occurrences) {
        const std::string name(option->longName);
        if (option->kind == OptionKind::Flag && !values.empty()) {
            model.failure = "Fail! Option " + name + " takes no value: " + values.front();
            return model;
        }
        // Only --include-dir is refused when empty; other options that take values may appear with
        // none.
        if (name == "--include-dir" && values.empty()) {
            model.failure = "Fail! Option --include-dir needs a value!";
            return model;
        }
    }
    std::map<std::string, int> seen;
    for (const auto& occurrence : occurrences) {
        const OptionRow* option = occurrence.first;
        // The count reaches exactly 2 once per option, so the second occurrence is the one
        // reported.
        if (option->kind == OptionKind::Single && ++seen[std::string(option->longName)] == 2) {
            model.failure = "Fail! Option " + std::string(option->longName) + " given twice!";
            return model;
        }
    }
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> valuesOf;
    // Options are merged in order of first appearance with the values of all their occurrences:
    // "--x a --y b --x c" becomes "--x a c --y b".
    for (const auto& [option, values] : occurrences) {
        const std::string name(option->longName);
        if (!valuesOf.count(name)) {
            order.push_back(name);
        }
        std::vector<std::string>& collected = valuesOf[name];
        collected.insert(collected.end(), values.begin(), values.end());
    }
    for (const std::string& name : order) {
        model.normalised.push_back(name);
        model.normalised.insert(model.normalised.end(), valuesOf[name].begin(),
                                valuesOf[name].end());
    }
    return model;
}

std::string QuoteAll(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += " " + Quote(argument);
    }
    return text;
}

// A failure other than an unknown option must equal the first line exactly; an unknown option
// allows one hint line after it, in one of three forms.
void CheckFailureText(Verdict& verdict, const Fatal& fatal, const std::string& firstLine) {
    verdict.Expect(fatal.status == Fatal::kFailStatus,
                   "check failed with status " + std::to_string(fatal.status));
    // 22 is the length of the prefix "Fail! Unknown option: ".
    const bool unknown = firstLine.compare(0, 22, "Fail! Unknown option: ") == 0;
    if (!unknown) {
        verdict.Expect(fatal.text == firstLine + "\n",
                       "check said " + Quote(fatal.text) + ", expected " + Quote(firstLine));
        return;
    }
    verdict.Expect(fatal.text.compare(0, firstLine.size() + 1, firstLine + "\n") == 0,
                   "check said " + Quote(fatal.text) + ", expected " + Quote(firstLine));
    // min keeps substr in range when the text is shorter than the expected first line; the hint is
    // then empty and fails the check below.
    const std::string hint = fatal.text.substr(std::min(fatal.text.size(), firstLine.size() + 1));
    // "Did you mean NAME?" names an option by its long form, or by its short form for a
    // single-dash slip.
    const bool namesOption =
        hint.size() > 15 && hint.compare(0, 13, "Did you mean ") == 0 &&
        hint.compare(hint.size() - 2, 2, "?\n") == 0 &&
        (OptionTable::FindLong(hint.substr(13, hint.size() - 15)) != nullptr ||
         OptionTable::FindShort(hint.substr(13, hint.size() - 15)) != nullptr);
    const bool knownForm = hint == "Run twofold --help for the options.\n" ||
                           hint.compare(0, 6, "Write ") == 0 || namesOption;
    // Exactly one newline, at the end: the hint is a single line.
    verdict.Expect(
        knownForm && std::count(hint.begin(), hint.end(), '\n') == 1 && hint.back() == '\n',
        "hint " + Quote(hint));
}

// The check must agree with the model, and what it hands the parser must pass it unchanged.
void CheckCommandLineCheck(Verdict& verdict, const std::vector<std::string>& arguments) {
    const CheckModel model = BuildCheckModel(arguments);
    const ArgumentsOrFatal outcome = CommandLineCheck::Check(arguments);
    // A failing check must have been predicted, and its text is then held against the model's
    // first line.
    if (const Fatal* fatal = std::get_if<Fatal>(&outcome)) {
        verdict.Expect(model.failure.has_value(), "check failed: " + Quote(fatal->text));
        if (model.failure) {
            CheckFailureText(verdict, *fatal, *model.failure);
        }
        return;
    }
    const std::vector<std::string>& normalised = std::get<std::vector<std::string>>(outcome);
    verdict.Expect(!model.failure, "check passed, expected " + Quote(model.failure.value_or("")));
    verdict.Expect(normalised == model.normalised,
                   "check gave" + QuoteAll(normalised) + ", expected" + QuoteAll(model.normalised));
    // A value joined to -I or -D may look like an option written with one dash ("-I-ua"
    // searches "-ua"); standing on its own in the checked list it would be refused.
    const bool holdsJoinedDashValue =
        std::any_of(normalised.begin(), normalised.end(), [](const std::string& argument) {
            return argument.size() >= 2 && argument[0] == '-' &&
                   ((argument[1] >= 'a' && argument[1] <= 'z') ||
                    (argument[1] >= 'A' && argument[1] <= 'Z'));
        });
    if (holdsJoinedDashValue) {
        return;
    }
    // Checking is idempotent: the checked list, checked again, must come back unchanged.
    const ArgumentsOrFatal again = CommandLineCheck::Check(normalised);
    const auto* same = std::get_if<std::vector<std::string>>(&again);
    verdict.Expect(same != nullptr && *same == normalised,
                   "checking the checked list again differs");
}

// Each argument written in single quotes (a quote inside as '\'') and the arguments
// separated by assorted blanks: a response file holding that text gives them back.
void CheckResponseFileRoundTrip(Verdict& verdict, const std::vector<std::string>& arguments) {
    // Separators rotate by index so the splitter meets each kind of blank, one of them before the
    // first argument too.
    static const char* const kSeparators[] = {" ", "\n", "\t \\\n", "\r\n"};
    std::string text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        text += kSeparators[i % std::size(kSeparators)];
        text += '\'';
        for (const char c : arguments[i]) {
            // A quote inside closes, escapes and reopens: it's becomes 'it'\''s'.
            text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        text += '\'';
    }
    // An empty argument list gives empty text, which must split into no arguments.
    const std::vector<std::string> split = ResponseFiles::Split(text);
    verdict.Expect(split == arguments,
                   "response file text " + Quote(text) + " gave" + QuoteAll(split));
}

}  // namespace

std::string CheckArgsProperties(std::string_view input) {
    const std::vector<std::string> args = SplitAtNul(input);
    // argv ends with a null pointer as a C argv does; its pointers stay valid because args
    // outlives the parse.
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    argv.push_back(nullptr);

    Argl::Argloom parser;
    Cmdline::RegisterOptions(parser);
    // With crash-on-fail turned off, failures are expected to arrive as the exceptions caught
    // below.
    parser.SetCrashOnFail(false);
    // The model reads the same table after registration, so its constraints and abbreviations
    // match the parser's.
    const Model model = BuildModel(args, parser);

    std::optional<Failure> failure;
    try {
        parser.Parse(static_cast<int>(args.size()), argv.data());
    } catch (const Argl::ArgloomConstraintTypeMissmatch& e) {
        failure = Failure{FailureKind::TYPE_MISMATCH, e.What()};
    } catch (const Argl::ArgloomConstraintMissingValue& e) {
        failure = Failure{FailureKind::MISSING_VALUE, e.What()};
    } catch (const std::runtime_error& e) {
        failure = Failure{FailureKind::UNPARSABLE_NUMBER, e.what()};
    }
    // Any other exception leaves this function: the fuzzer reports it as a crash.

    Verdict verdict;
    CheckFailure(verdict, model, failure);
    verdict.Expect(parser.GetExecutableName() == model.executableName,
                   "executable name " + Quote(parser.GetExecutableName()));
    // What was parsed before a failure stays; defaults are only certain after a full parse.
    CheckParameters(verdict, parser, model.scanned);
    if (!failure) {
        CheckParameters(verdict, parser, model.defaults);
        // Probes: a bare "--", a short form, an undeclared key, and every tool key that has
        // neither a scanned nor a default value must all be refused.
        std::vector<std::string> probes = {"--", "-i", "--undeclared"};
        const std::vector<std::string> toolKeys = ToolKeys();
        probes.insert(probes.end(), toolKeys.begin(), toolKeys.end());
        for (const std::string& key : probes) {
            if (!model.scanned.count(key) && !model.defaults.count(key)) {
                CheckAbsent(verdict, parser, key);
            }
        }
    }
    // args[0] is the executable name, so only the rest goes to the check and the round trip; empty
    // input skips both.
    if (!args.empty()) {
        const std::vector<std::string> arguments(args.begin() + 1, args.end());
        CheckCommandLineCheck(verdict, arguments);
        CheckResponseFileRoundTrip(verdict, arguments);
    }
    if (verdict.Ok()) {
        return std::string();
    }
    // The report quotes every argument, the executable name included, so the failing case can be
    // rebuilt from it.
    std::string vector;
    for (const std::string& arg : args) {
        vector += " " + Quote(arg);
    }
    return "arguments" + vector + ": " + verdict.Message();
}

}  // namespace fuzzprops
