#include "CommandLineCheck.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "OptionTable.h"

namespace {

constexpr std::string_view kUnknownOption = "Fail! Unknown option: ";
constexpr std::string_view kWithoutOption = "Fail! Argument without an option: ";
constexpr std::string_view kOption = "Fail! Option ";
constexpr std::string_view kTakesNoValue = " takes no value: ";
constexpr std::string_view kNeedsValue = " needs a value!";
constexpr std::string_view kGivenTwice = " given twice!";
constexpr std::string_view kHelpHint = "Run twofold --help for the options.";
constexpr std::string_view kWriteHint = "Write ";
constexpr std::string_view kNearestHint = "Did you mean ";

// The short forms that are also read with their value joined on, as compilers take them.
constexpr std::string_view kJoinableShortForms[] = {"-I", "-D"};

// As the parser decides: a lone "--" is no key but still ends a value list, so here it is a
// mistyped option.
bool StartsOption(std::string_view argument) {
    return argument.substr(0, 2) == "--";
}

bool IsPrefixOf(std::string_view prefix, std::string_view text) {
    return text.substr(0, prefix.size()) == prefix;
}

std::size_t EditDistance(std::string_view from, std::string_view to) {
    std::vector<std::size_t> previous(to.size() + 1);
    std::vector<std::size_t> current(to.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 1; i <= from.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t substitution = previous[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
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

void ExpandAbbreviations(std::vector<std::string>& arguments) {
    for (std::string& argument : arguments) {
        if (const OptionRow* option = OptionTable::FindShort(argument)) {
            argument = std::string(option->longName);
        }
    }
}

std::optional<Fatal> FindUnknownOption(const std::vector<std::string>& arguments) {
    const auto unknown =
        std::find_if(arguments.begin(), arguments.end(), [](const std::string& argument) {
            return StartsOption(argument) && OptionTable::FindLong(argument) == nullptr;
        });
    if (unknown == arguments.end()) {
        return std::nullopt;
    }
    return Fatal::Line(Line(kUnknownOption, *unknown)).AddLine(CommandLineCheck::HintFor(*unknown));
}

// Every argument beginning with "--" is a known option by now.
std::optional<Fatal> FindStrayValue(const std::vector<std::string>& arguments) {
    const OptionRow* option = nullptr;
    std::size_t valueCount = 0;
    const auto missingValue = [&]() -> std::optional<Fatal> {
        if (option != nullptr && option->needsValue && valueCount == 0) {
            return Fatal::Line(Line(kOption, option->longName, kNeedsValue));
        }
        return std::nullopt;
    };
    for (const std::string& argument : arguments) {
        if (StartsOption(argument)) {
            if (std::optional<Fatal> failure = missingValue()) {
                return failure;
            }
            option = OptionTable::FindLong(argument);
            valueCount = 0;
            continue;
        }
        if (option == nullptr) {
            return Fatal::Line(Line(kWithoutOption, argument));
        }
        if (option->kind == OptionKind::Flag) {
            return Fatal::Line(Line(kOption, option->longName, kTakesNoValue, argument));
        }
        ++valueCount;
    }
    return missingValue();
}

// The option named is the one whose second occurrence comes first.
std::optional<Fatal> FindRepeatedSingle(const std::vector<std::string>& arguments) {
    std::set<std::string_view> seen;
    for (const std::string& argument : arguments) {
        const OptionRow* option =
            StartsOption(argument) ? OptionTable::FindLong(argument) : nullptr;
        if (option == nullptr || option->kind != OptionKind::Single) {
            continue;
        }
        if (!seen.insert(option->longName).second) {
            return Fatal::Line(Line(kOption, option->longName, kGivenTwice));
        }
    }
    return std::nullopt;
}

// Each option once, at its first occurrence, with the values of all its occurrences: the
// parser keeps only the first occurrence of a key. An option whose occurrences have no value
// stays without one (an empty --in, an extension list emptied). Runs after the stray-value
// check, so the first argument is an option.
std::vector<std::string> MergeOccurrences(const std::vector<std::string>& arguments) {
    std::vector<std::string_view> order;
    std::vector<std::vector<std::string_view>> valuesOf;
    std::size_t current = 0;
    for (const std::string& argument : arguments) {
        if (!StartsOption(argument)) {
            valuesOf[current].push_back(argument);
            continue;
        }
        const auto known = std::find(order.begin(), order.end(), argument);
        current = static_cast<std::size_t>(known - order.begin());
        if (known == order.end()) {
            order.push_back(argument);
            valuesOf.emplace_back();
        }
    }
    std::vector<std::string> merged;
    merged.reserve(arguments.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        merged.emplace_back(order[i]);
        merged.insert(merged.end(), valuesOf[i].begin(), valuesOf[i].end());
    }
    return merged;
}

}  // namespace

ArgumentsOrFatal CommandLineCheck::Check(const std::vector<std::string>& arguments) {
    std::vector<std::string> normalised = SplitJoinedShortForms(arguments);
    ExpandAbbreviations(normalised);
    for (const auto find : {FindUnknownOption, FindStrayValue, FindRepeatedSingle}) {
        if (std::optional<Fatal> failure = find(normalised)) {
            return std::move(*failure);
        }
    }
    return MergeOccurrences(normalised);
}

std::vector<std::string> CommandLineCheck::SplitJoinedShortForms(
    const std::vector<std::string>& arguments) {
    const auto joinedShortForm = [](std::string_view argument) -> std::string_view {
        const auto found = std::find_if(
            std::begin(kJoinableShortForms), std::end(kJoinableShortForms),
            [&](std::string_view shortForm) {
                return argument.size() > shortForm.size() && IsPrefixOf(shortForm, argument);
            });
        return found == std::end(kJoinableShortForms) ? std::string_view() : *found;
    };
    std::vector<std::string> split;
    split.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        // The rest is read as if written on its own, so "-I-Ia" is "-I -I a".
        std::string_view rest = argument;
        for (std::string_view shortForm = joinedShortForm(rest); !shortForm.empty();
             shortForm = joinedShortForm(rest)) {
            split.emplace_back(shortForm);
            rest.remove_prefix(shortForm.size());
        }
        split.emplace_back(rest);
    }
    return split;
}

std::string CommandLineCheck::HintFor(std::string_view unknownOption) {
    const std::size_t equals = unknownOption.find('=');
    const std::string_view name = unknownOption.substr(0, equals);
    if (equals != std::string_view::npos) {
        const OptionRow* option = OptionTable::FindLong(name);
        const std::string_view value = unknownOption.substr(equals + 1);
        if (option != nullptr && option->kind != OptionKind::Flag && !value.empty()) {
            return Line(kWriteHint, name, " ", value);
        }
    }
    // The nearest option by edit distance, the earlier row on a tie.
    const OptionRow* nearest = nullptr;
    std::size_t nearestDistance = 0;
    for (const OptionRow& option : OptionTable::All()) {
        // Between a text and a prefix of it the distance is the difference in length, and it is
        // never less than that difference: a long typo needs no table of distances.
        const std::size_t lengthDifference = name.size() > option.longName.size()
                                                 ? name.size() - option.longName.size()
                                                 : option.longName.size() - name.size();
        const bool prefix = IsPrefixOf(name, option.longName) || IsPrefixOf(option.longName, name);
        if (!prefix && lengthDifference > 2) {
            continue;
        }
        const std::size_t distance =
            prefix ? lengthDifference : EditDistance(name, option.longName);
        const bool near = prefix || distance <= 2;
        if (near && (nearest == nullptr || distance < nearestDistance)) {
            nearest = &option;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr) {
        return std::string(kHelpHint);
    }
    return Line(kNearestHint, nearest->longName, "?");
}
