#include "ArgsProperties.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "ArgloomInstance.h"
#include "Verdict.h"

namespace fuzzprops {
namespace {

// Every option of the tool: the keys whose defaults and required flags the model checks.
// The constraints themselves are read from the parser that the tool's own table set up.
const char* const kToolKeys[] = {"--in",
                                 "--out",
                                 "--out-header",
                                 "--out-source",
                                 "--file-extensions-source",
                                 "--file-extensions-header",
                                 "--include-dir",
                                 "--depfile",
                                 "--write-if-changed",
                                 "--line-directives",
                                 "--warn-conditional",
                                 "--list",
                                 "--quiet",
                                 "--help",
                                 "--version"};

// The value a key should hold, worked out without the library's inference.
struct Expected {
    Argl::DATA_TYPE type = Argl::VOID;
    long long integer = 0;
    long double number = 0;
    std::string text;
    std::vector<Expected> elements;
};

enum class FailureKind { TYPE_MISMATCH, MISSING_VALUE, UNPARSABLE_NUMBER };

struct Failure {
    FailureKind kind;
    std::string message;
};

const char* const kUnparsable = "Unable to parse parameter!";

// An optional minus, one or more digits, then optionally a point and more digits.
bool LooksNumeric(const std::string& text) {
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
    errno = 0;
    if (text.find('.') != std::string::npos) {
        value.type = Argl::FLOAT;
        value.number = std::strtold(text.c_str(), nullptr);
    } else {
        value.type = Argl::INT;
        value.integer = std::strtoll(text.c_str(), nullptr, 10);
        value.number = static_cast<long double>(value.integer);
    }
    if (errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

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
    if (!LooksNumeric(text)) {
        failure = Failure{FailureKind::TYPE_MISMATCH, text};
        return std::nullopt;
    }
    std::optional<Expected> number = Convert(text);
    // A decimal beyond the integer range does not convert to an integer either.
    const long double limit = 9223372036854775808.0L;
    if (number && wanted == Argl::INT && number->type == Argl::FLOAT) {
        const long double truncated = std::trunc(number->number);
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
    number->type = wanted;
    return number;
}

// The value of one occurrence of a key under its constraint (null: none), or the failure.
std::optional<Expected> ValueOf(const Argl::ParamConstraint* constraint,
                                const std::vector<std::string>& values,
                                std::optional<Failure>& failure) {
    const bool constrained = constraint != nullptr && constraint->constrainType;
    const Argl::DATA_TYPE wanted = constrained ? constraint->wantedType : Argl::VOID;
    Expected value;
    if (values.empty() || (constrained && wanted == Argl::VOID)) {
        value.type =
            constrained && wanted == Argl::LIST && values.empty() ? Argl::LIST : Argl::VOID;
        return value;
    }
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

bool IsKey(const std::string& arg) {
    return arg.size() >= 3 && arg.compare(0, 2, "--") == 0;
}

bool EndsValues(const std::string& arg) {
    return arg.size() >= 2 && arg.compare(0, 2, "--") == 0;
}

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
        model.scanned.emplace(key, *value);
    }
    for (const char* key : kToolKeys) {
        const Argl::ParamConstraint* constraint = table.GetConstraintForKey(key);
        if (constraint == nullptr || model.scanned.count(key)) {
            continue;
        }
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
        verdict.Expect(threw != gives,
                       where + ": " + accessor + (threw ? " threw" : " gave a value"));
    };
    expectThrowsUnless(numeric, "GetInt64", [&] { (void)value.GetInt64(); });
    expectThrowsUnless(numeric, "GetInt32", [&] { (void)value.GetInt32(); });
    expectThrowsUnless(numeric, "GetFloat64", [&] { (void)value.GetFloat64(); });
    expectThrowsUnless(numeric, "GetFloat32", [&] { (void)value.GetFloat32(); });
    expectThrowsUnless(numeric || type == Argl::STRING, "GetString",
                       [&] { (void)value.GetString(); });
    expectThrowsUnless(type == Argl::LIST, "GetList", [&] { (void)value.GetList(); });
    const std::unique_ptr<Argl::Value> copy(value.Deepcopy());
    verdict.Expect(copy->GetAsOsString() == value.GetAsOsString(), where + ": deep copy differs");
}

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

void CheckFailure(Verdict& verdict, const Model& model, const std::optional<Failure>& failure) {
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

}  // namespace

std::string CheckArgsProperties(std::string_view input) {
    const std::vector<std::string> args = SplitAtNul(input);
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    argv.push_back(nullptr);

    Argl::Argloom parser;
    Cmdline::RegisterOptions(parser);
    parser.SetCrashOnFail(false);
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
        std::vector<std::string> probes = {"--", "-i", "--undeclared"};
        probes.insert(probes.end(), std::begin(kToolKeys), std::end(kToolKeys));
        for (const std::string& key : probes) {
            if (!model.scanned.count(key) && !model.defaults.count(key)) {
                CheckAbsent(verdict, parser, key);
            }
        }
    }
    if (verdict.Ok()) {
        return std::string();
    }
    std::string vector;
    for (const std::string& arg : args) {
        vector += " " + Quote(arg);
    }
    return "arguments" + vector + ": " + verdict.Message();
}

}  // namespace fuzzprops
