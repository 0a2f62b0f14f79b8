#include "CommandLineCheck.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ArgumentGroups.h"
#include "OptionTable.h"

namespace {

constexpr std::string_view kUnknownOption = "Fail! Unknown option: ";
constexpr std::string_view kWithoutOption = "Fail! Argument without an option: ";
constexpr std::string_view kOption = "Fail! Option ";
constexpr std::string_view kTakesNoValue = " takes no value: ";
constexpr std::string_view kGivenTwice = " given twice!";
constexpr std::string_view kHelpHint = "Run twofold --help for the options.";
constexpr std::string_view kWriteHint = "Write ";
constexpr std::string_view kNearestHint = "Did you mean ";

// The short forms that are also read with their value joined on, as compilers take them.
constexpr std::string_view kJoinableShortForms[] = {"-I", "-D"};

bool IsPrefixOf(std::string_view prefix, std::string_view text) {
    return text.substr(0, prefix.size()) == prefix;
}

// A hint is one line; a value from a response file may hold a line feed.
bool IsOneLine(std::string_view text) {
    return text.find('\n') == std::string_view::npos;
}

// The edits between two texts; case-blind, a letter and the same letter in the other case
// are no edit.
std::size_t EditDistance(std::string_view from, std::string_view to, bool caseBlind) {
    const auto same = [caseBlind](char a, char b) {
        return a == b || (caseBlind && std::tolower(static_cast<unsigned char>(a)) ==
                                           std::tolower(static_cast<unsigned char>(b)));
    };
    std::vector<std::size_t> previous(to.size() + 1);
    std::vector<std::size_t> current(to.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 1; i <= from.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t substitution =
                previous[j - 1] + (same(from[i - 1], to[j - 1]) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[to.size()];
}

std::string Line(std::string_view first, std::string_view second, std::string_view third = {},
                 std::string_view fourth = {}) {
    std::string line;
    line.reserve(first.size() + second.size() + third.size() + fourth.size());
    line.append(first).append(second).append(third).append(fourth);
    return line;
}

std::string_view JoinedShortFormOf(std::string_view argument) {
    for (const std::string_view shortForm : kJoinableShortForms) {
        // The first character alone tells most arguments apart.
        if (argument.size() > shortForm.size() && argument.front() == shortForm.front() &&
            IsPrefixOf(shortForm, argument)) {
            return shortForm;
        }
    }
    return std::string_view();
}

// The arguments with joined short forms split off; joinedValue[i] tells whether argument i is
// what was joined to a short form (and is no short form itself), which stays a value whatever
// it looks like. An argument with nothing joined moves over as it is.
std::vector<std::string> SplitJoined(std::vector<std::string> arguments,
                                     std::vector<bool>& joinedValue) {
    std::vector<std::string> split;
    split.reserve(arguments.size());
    joinedValue.clear();
    joinedValue.reserve(arguments.size());
    for (std::string& argument : arguments) {
        // The rest is read as if written on its own, so "-I-Ia" is "-I -I a".
        std::string_view rest = argument;
        bool joined = false;
        for (std::string_view shortForm = JoinedShortFormOf(rest); !shortForm.empty();
             shortForm = JoinedShortFormOf(rest)) {
            split.emplace_back(shortForm);
            joinedValue.push_back(false);
            rest.remove_prefix(shortForm.size());
            joined = true;
        }
        joinedValue.push_back(joined && OptionTable::FindShort(rest) == nullptr);
        if (joined) {
            split.emplace_back(rest);
        } else {
            split.push_back(std::move(argument));
        }
    }
    return split;
}

void ExpandAbbreviations(std::vector<std::string>& arguments) {
    for (std::string& argument : arguments) {
        if (const OptionRow* option = OptionTable::FindShort(argument)) {
            argument = std::string(option->longName);
        }
    }
}

// A dash, then a letter: an option written with one dash too few, or a short form with its
// value joined on. A lone "-" and "-5" are values.
bool LooksLikeShortOption(std::string_view argument) {
    return argument.size() >= 2 && argument[0] == '-' &&
           std::isalpha(static_cast<unsigned char>(argument[1])) != 0;
}

// How near a typed name is to a name of an option: the edits between them, then the same
// case-blind, so that a case slip ("-O" for "-o") is nearer than any other letter.
struct Nearness {
    std::size_t edits = 0;
    std::size_t caseBlindEdits = 0;

    bool operator<(const Nearness& other) const {
        return edits < other.edits ||
               (edits == other.edits && caseBlindEdits < other.caseBlindEdits);
    }
};

// The text after the one or two dashes an option name begins with.
std::string_view WithoutDashes(std::string_view name) {
    const std::size_t dashes = IsPrefixOf("--", name) ? 2 : IsPrefixOf("-", name) ? 1 : 0;
    return name.substr(dashes);
}

// Null when the typed name is not near the option's name. Near is a prefix either way (when
// prefixes count), however far, or at most two edits that keep at least one character of
// what was typed, in either case: "-x" is near no name, of one letter or two.
std::optional<Nearness> NearnessTo(std::string_view typed, std::string_view optionName,
                                   bool prefixesCount) {
    // Between a text and a prefix of it the distance is the difference in length, and it is
    // never less than that difference: a long typo needs no table of distances.
    const std::size_t lengthDifference = typed.size() > optionName.size()
                                             ? typed.size() - optionName.size()
                                             : optionName.size() - typed.size();
    if (prefixesCount && (IsPrefixOf(typed, optionName) || IsPrefixOf(optionName, typed))) {
        return Nearness{lengthDifference, lengthDifference};
    }
    if (lengthDifference > 2) {
        return std::nullopt;
    }
    const Nearness nearness{EditDistance(typed, optionName, false),
                            EditDistance(typed, optionName, true)};
    if (nearness.edits > 2 || nearness.caseBlindEdits >= WithoutDashes(typed).size()) {
        return std::nullopt;
    }
    return nearness;
}

// The option whose long name, or short name, is nearest to the typed name; the earlier row
// on a tie; null when none is near. Short names count no prefix: "-ifoo" is "-i foo".
const OptionRow* NearestOption(std::string_view typed, bool shortNames) {
    const OptionRow* nearest = nullptr;
    Nearness nearestNearness;
    for (const OptionRow& option : OptionTable::All()) {
        const std::string_view name = shortNames ? option.shortName : option.longName;
        if (name.empty()) {
            continue;
        }
        const std::optional<Nearness> nearness = NearnessTo(typed, name, !shortNames);
        if (nearness && (nearest == nullptr || *nearness < nearestNearness)) {
            nearest = &option;
            nearestNearness = *nearness;
        }
    }
    return nearest;
}

// "-ifoo" was meant as "-i foo": the longest short form of an option with a value that
// begins the argument.
const OptionRow* ShortFormBefore(std::string_view argument) {
    const OptionRow* longest = nullptr;
    for (const OptionRow& option : OptionTable::All()) {
        if (option.kind != OptionKind::Flag && !option.shortName.empty() &&
            argument.size() > option.shortName.size() && IsPrefixOf(option.shortName, argument) &&
            (longest == nullptr || option.shortName.size() > longest->shortName.size())) {
            longest = &option;
        }
    }
    return longest;
}

// The hint for "--" and the rest first, then a short form with its value joined on, then the
// nearest short form ("-O" for "-o", "-qq" for "-q").
std::string HintForSingleDash(std::string_view argument) {
    const std::string hint = CommandLineCheck::HintFor("-" + std::string(argument));
    if (hint != kHelpHint) {
        return hint;
    }
    const OptionRow* option = ShortFormBefore(argument);
    if (option != nullptr && IsOneLine(argument)) {
        return Line(kWriteHint, option->shortName, " ", argument.substr(option->shortName.size()));
    }
    if (const OptionRow* nearest = NearestOption(argument, true)) {
        return Line(kNearestHint, nearest->shortName, "?");
    }
    return hint;
}

std::optional<Fatal> FindUnknownOption(const std::vector<std::string>& arguments,
                                       const std::vector<bool>& joinedValue) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (Argl::EndsValueList(argument) && OptionTable::FindLong(argument) == nullptr) {
            return Fatal::Line(Line(kUnknownOption, argument))
                .AddLine(CommandLineCheck::HintFor(argument));
        }
        if (!joinedValue[i] && LooksLikeShortOption(argument)) {
            return Fatal::Line(Line(kUnknownOption, argument)).AddLine(HintForSingleDash(argument));
        }
    }
    return std::nullopt;
}

// Every group's head is a known option by now.
std::optional<Fatal> FindStrayValue(const Argl::GroupedArguments& grouped) {
    if (!grouped.leading.empty()) {
        return Fatal::Line(Line(kWithoutOption, grouped.leading.front()));
    }
    for (const Argl::ArgumentGroup& group : grouped.groups) {
        const OptionRow* option = OptionTable::FindLong(group.head);
        if (option->kind == OptionKind::Flag && !group.values.empty()) {
            return Fatal::Line(Line(kOption, option->longName, kTakesNoValue, group.values.front()));
        }
        if (option->needsValue && group.values.empty()) {
            return OptionTable::NeedsValue(option->longName);
        }
    }
    return std::nullopt;
}

// The option named is the one whose second occurrence comes first.
std::optional<Fatal> FindRepeatedSingle(const Argl::GroupedArguments& grouped) {
    std::set<std::string_view> seen;
    for (const Argl::ArgumentGroup& group : grouped.groups) {
        const OptionRow* option = OptionTable::FindLong(group.head);
        if (option->kind == OptionKind::Single && !seen.insert(option->longName).second) {
            return Fatal::Line(Line(kOption, option->longName, kGivenTwice));
        }
    }
    return std::nullopt;
}

// Each option once, at its first occurrence, with the values of all its occurrences: the
// parser keeps only the first occurrence of a key. An option whose occurrences have no value
// stays without one (an empty --in, an extension list emptied). The arguments move over.
std::vector<std::string> MergeOccurrences(const Argl::GroupedArguments& grouped,
                                          std::vector<std::string>& arguments) {
    // The occurrences of each option, in the order of its first one.
    std::vector<std::vector<const Argl::ArgumentGroup*>> options;
    for (const Argl::ArgumentGroup& group : grouped.groups) {
        const auto known = std::find_if(options.begin(), options.end(), [&](const auto& option) {
            return option.front()->head == group.head;
        });
        if (known == options.end()) {
            options.push_back({&group});
        } else {
            known->push_back(&group);
        }
    }
    std::vector<std::string> merged;
    merged.reserve(arguments.size());
    for (const std::vector<const Argl::ArgumentGroup*>& occurrences : options) {
        merged.push_back(std::move(arguments[occurrences.front()->headIndex]));
        for (const Argl::ArgumentGroup* occurrence : occurrences) {
            const auto values = arguments.begin() + occurrence->headIndex + 1;
            merged.insert(merged.end(), std::make_move_iterator(values),
                          std::make_move_iterator(values + occurrence->values.size()));
        }
    }
    return merged;
}

}  // namespace

ArgumentsOrFatal CommandLineCheck::Check(std::vector<std::string> arguments) {
    std::vector<bool> joinedValue;
    std::vector<std::string> normalised = SplitJoined(std::move(arguments), joinedValue);
    ExpandAbbreviations(normalised);
    if (std::optional<Fatal> failure = FindUnknownOption(normalised, joinedValue)) {
        return std::move(*failure);
    }
    const Argl::GroupedArguments grouped = Argl::GroupArguments(normalised);
    for (const auto find : {FindStrayValue, FindRepeatedSingle}) {
        if (std::optional<Fatal> failure = find(grouped)) {
            return std::move(*failure);
        }
    }
    return MergeOccurrences(grouped, normalised);
}

std::vector<std::string> CommandLineCheck::SplitJoinedShortForms(
    const std::vector<std::string>& arguments) {
    std::vector<bool> joinedValue;
    return SplitJoined(arguments, joinedValue);
}

bool CommandLineCheck::NamesOption(const std::vector<std::string>& arguments,
                                   std::string_view longName) {
    // What the check makes of a text: a short form becomes its long name.
    const auto names = [longName](std::string_view text) {
        const OptionRow* option = OptionTable::FindShort(text);
        return (option != nullptr ? option->longName : text) == longName;
    };
    return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
        std::string_view rest = argument;
        for (std::string_view shortForm = JoinedShortFormOf(rest); !shortForm.empty();
             shortForm = JoinedShortFormOf(rest)) {
            if (names(shortForm)) {
                return true;
            }
            rest.remove_prefix(shortForm.size());
        }
        return names(rest);
    });
}

std::string CommandLineCheck::HintFor(std::string_view unknownOption) {
    const std::size_t equals = unknownOption.find('=');
    const std::string_view name = unknownOption.substr(0, equals);
    if (equals != std::string_view::npos) {
        const OptionRow* option = OptionTable::FindLong(name);
        const std::string_view value = unknownOption.substr(equals + 1);
        if (option != nullptr && option->kind != OptionKind::Flag && !value.empty() &&
            IsOneLine(value)) {
            return Line(kWriteHint, name, " ", value);
        }
    }
    const OptionRow* nearest = NearestOption(name, false);
    if (nearest == nullptr) {
        return std::string(kHelpHint);
    }
    return Line(kNearestHint, nearest->longName, "?");
}
