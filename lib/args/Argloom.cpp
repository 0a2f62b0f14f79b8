/*
 * Parses an argument vector into keyed parameters. Parse copies argv into rawArgs, swaps in the
 * long key for whole arguments that equal a registered abbreviation, groups them, and turns each
 * key group into a Parameter. Its value is typed by the key's constraint, or inferred from the
 * text when there is none. Defaults and required keys are then checked in registration order. A
 * constraint failure is rethrown or ends the process with its fatal line, depending on
 * crashOnFail; an unconvertible number always throws std::runtime_error.
 */
#include "Argloom.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "ArgloomNumberCasts.h"

namespace Argl {

namespace {

// Parse does not catch the runtime_error carrying this text, so it reaches the caller even with
// crash-on-fail on.
const char* const kUnparsableNumber = "Unable to parse parameter!";

// The line ends with a line feed, so a shell's prompt starts on a line of its own; no
// destructor may run after it.
[[noreturn]] void EndWithFatalLine(const std::string& line, int status) {
    std::cerr << line << '\n' << std::flush;
    // quick_exit runs only at_quick_exit handlers and skips atexit handlers and static
    // destructors, so the flush above is what gets the line out.
    std::quick_exit(status);
}

// Null when the text is numeric but out of range.
std::unique_ptr<Value> InferSingleFreely(const std::string& text) {
    if (InfersAsText(text)) {
        return std::make_unique<StringValue>(text);
    }
    bool isInt = false;
    long double number = 0;
    if (!StringTools::ParseNumber(text, isInt, number)) {
        return nullptr;
    }
    // Saturating truncation lets an integer beyond long long still become an INT here, whereas the
    // INT branch of ParseValue returns null for it.
    if (isInt) {
        return std::make_unique<IntValue>(Internal::SaturatingTruncate<long long>(number));
    }
    return std::make_unique<FloatValue>(number);
}

// Elements are inferred one by one, so a list never nests. Null when an element is
// numeric but out of range.
std::unique_ptr<Value> InferListFreely(const std::vector<std::string>& values) {
    auto list = std::make_unique<ListValue>();
    for (const std::string& text : values) {
        std::unique_ptr<Value> element = InferSingleFreely(text);
        if (!element) {
            return nullptr;
        }
        list->AddValue(std::move(element));
    }
    return list;
}

// No values give VOID, one value a scalar, and two or more a flat LIST.
std::unique_ptr<Value> InferFreely(const std::vector<std::string>& values) {
    if (values.empty()) {
        return std::make_unique<VoidValue>();
    }
    if (values.size() == 1) {
        return InferSingleFreely(values.front());
    }
    return InferListFreely(values);
}

bool IsKnownType(DATA_TYPE type) {
    // Relies on VOID and LIST bounding the enum; a wantedType outside that range makes ParseValue
    // fall back to free inference.
    return type >= VOID && type <= LIST;
}

}  // namespace

bool InfersAsText(const std::string& value) {
    return !StringTools::IsNumeric(value, true);
}

Argloom::Argloom(int argc, const char* const* argv) {
    Parse(argc, argv);
}

void Argloom::Parse(int argc, const char* const* argv) {
    // The fatal line is written once the handler has ended: the process ends at once, and an
    // exception still being handled would stay allocated with no pointer to its start.
    std::string fatalLine;
    int fatalStatus = 0;
    bool failed = false;
    try {
        // Abbreviations are replaced before grouping, so the long key is what gets grouped and
        // stored.
        PopulateRawArgs(argc, argv);
        ExpandAbbreviations();
        // Read after expansion, so an argv[0] equal to a registered abbreviation is stored as its
        // long key.
        executableName = rawArgs.empty() ? std::string() : rawArgs.front();

        // Arguments that belong to no key, and a lone "--" with its values, are passed over.
        for (const ArgumentGroup& group : GroupArguments(rawArgs, 1).groups) {
            if (IsKeyArgument(group.head)) {
                AddParameter(ParseParameter(group));
            }
        }

        // Runs after every argument is parsed, so a default never overrides a key given on the
        // command line.
        ApplyConstraints();
    } catch (const ArgloomConstraintException& failure) {
        // Other exceptions, such as the unparsable-number runtime_error, are not caught here and
        // always propagate.
        if (!crashOnFail) {
            throw;
        }
        fatalLine = failure.FatalLine();
        fatalStatus = failure.FatalStatus();
        failed = true;
    }
    if (failed) {
        EndWithFatalLine(fatalLine, fatalStatus);
    }
}

const Value& Argloom::operator[](const std::string& key) const {
    const auto found = parameters.find(key);
    if (found == parameters.end()) {
        throw ArgloomInvalidKeyException();
    }
    return *found->second->GetValue();
}

bool Argloom::HasParam(const std::string& key) const {
    return parameters.count(key) != 0;
}

void Argloom::RegisterAbbreviation(const std::string& abbreviation, const std::string& longKey) {
    abbreviations.emplace(abbreviation, longKey);
}

// The reference points into the map and stays valid until ClearAbbreviations.
const std::string& Argloom::GetAbbreviation(const std::string& abbreviation) const {
    const auto found = abbreviations.find(abbreviation);
    if (found == abbreviations.end()) {
        throw ArgloomInvalidKeyException();
    }
    return found->second;
}

bool Argloom::HasAbbreviation(const std::string& abbreviation) const {
    return abbreviations.count(abbreviation) != 0;
}

void Argloom::ClearAbbreviations() {
    abbreviations.clear();
}

void Argloom::RegisterConstraints(const std::vector<ParamConstraint>& constraints) {
    for (const ParamConstraint& constraint : constraints) {
        // The second member of the result tells whether the key is new, so a replaced constraint
        // keeps its first place in constraintOrder.
        const bool isNewKey =
            parameterConstraints.insert_or_assign(constraint.key, constraint).second;
        if (isNewKey) {
            constraintOrder.push_back(constraint.key);
        }
    }
}

void Argloom::ClearConstraints() {
    parameterConstraints.clear();
    constraintOrder.clear();
}

const ParamConstraint* Argloom::GetConstraintForKey(const std::string& key) const {
    const auto found = parameterConstraints.find(key);
    return found == parameterConstraints.end() ? nullptr : &found->second;
}

void Argloom::SetCrashOnFail(bool crashOnFail) {
    this->crashOnFail = crashOnFail;
}

void Argloom::PopulateRawArgs(int argc, const char* const* argv) {
    rawArgs.clear();
    // A count of zero or below, or a null vector, leaves rawArgs empty, so executableName becomes
    // empty.
    if (argc <= 0 || argv == nullptr) {
        return;
    }
    rawArgs.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        // A null entry is read as an empty argument rather than dereferenced.
        rawArgs.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
}

void Argloom::ExpandAbbreviations() {
    if (abbreviations.empty()) {
        return;
    }
    for (std::string& arg : rawArgs) {
        // Only an exact match is replaced, and the result is not looked up again, so an
        // abbreviation that maps to another one is not followed.
        const auto found = abbreviations.find(arg);
        if (found != abbreviations.end()) {
            arg = found->second;
        }
    }
}

std::unique_ptr<Parameter> Argloom::ParseParameter(const ArgumentGroup& group) const {
    const std::string key(group.head);
    const std::vector<std::string> values(group.values.begin(), group.values.end());
    // Null here means only that a number did not convert; a type mismatch throws from ParseValue
    // instead.
    std::unique_ptr<Value> value = ParseValue(values, GetConstraintForKey(key));
    if (!value) {
        throw std::runtime_error(kUnparsableNumber);
    }
    return std::make_unique<Parameter>(key, std::move(value));
}

std::unique_ptr<Value> Argloom::ParseValue(const std::vector<std::string>& values,
                                           const ParamConstraint* constraint) const {
    // A constraint that does not constrain the type, or names an unknown type, counts as none.
    const bool constrained =
        constraint != nullptr && constraint->constrainType && IsKnownType(constraint->wantedType);
    if (!constrained) {
        return InferFreely(values);
    }
    const DATA_TYPE wanted = constraint->wantedType;

    // With no values, LIST gives an empty list and any other wanted type gives VOID, so a typed
    // key given bare never fails here.
    if (values.empty()) {
        if (wanted == LIST) {
            return std::make_unique<ListValue>();
        }
        return std::make_unique<VoidValue>();
    }
    if (wanted == VOID) {
        return std::make_unique<VoidValue>();
    }
    // Only LIST takes several values: wanted INT with "3" "4" throws a mismatch naming "3 4"; any
    // further values are left out of the message.
    if (values.size() >= 2) {
        if (wanted != LIST) {
            throw ArgloomConstraintTypeMissmatch(values[0] + " " + values[1]);
        }
        return InferListFreely(values);
    }

    const std::string& text = values.front();
    if (wanted == STRING) {
        return std::make_unique<StringValue>(text);
    }
    // A single value under LIST becomes a one-element list with its element inferred freely.
    if (wanted == LIST) {
        return InferListFreely(values);
    }

    // INT or FLOAT: the text must be a number.
    if (!StringTools::IsNumeric(text, true)) {
        throw ArgloomConstraintTypeMissmatch(text);
    }
    bool isInt = false;
    long double number = 0;
    if (!StringTools::ParseNumber(text, isInt, number)) {
        return nullptr;
    }
    // FLOAT also takes whole numbers: "5" gives FloatValue 5.
    if (wanted == FLOAT) {
        return std::make_unique<FloatValue>(number);
    }
    // An INT outside long long range gives null rather than a saturated value.
    if (!Internal::FitsAfterTruncation<long long>(number)) {
        return nullptr;
    }
    return std::make_unique<IntValue>(Internal::SaturatingTruncate<long long>(number));
}

void Argloom::ApplyConstraints() {
    // Because order is registration order, the first missing required key reported is the same on
    // every run.
    for (const std::string& key : constraintOrder) {
        if (HasParam(key)) {
            continue;
        }
        const ParamConstraint& constraint = parameterConstraints.at(key);
        // A default is parsed under the same constraint, so a bad default fails as it would on the
        // command line.
        if (!constraint.defaultValue.empty()) {
            const std::unique_ptr<Value> value = ParseValue(constraint.defaultValue, &constraint);
            if (!value) {
                throw std::runtime_error(kUnparsableNumber);
            }
            AddParameter(std::make_unique<Parameter>(key, value.get()));
        } else if (constraint.required) {
            throw ArgloomConstraintMissingValue(key);
        }
    }
}

void Argloom::AddParameter(std::unique_ptr<Parameter> parameter) {
    // The first occurrence of a key wins; a later one is dropped here.
    const std::string key = parameter->Key();
    // try_emplace does not move from its argument when the key exists, so a dropped duplicate is
    // freed when this function returns.
    parameters.try_emplace(key, std::move(parameter));
}

}  // namespace Argl
