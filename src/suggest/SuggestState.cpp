/*
 * Keeps the running result of --suggest: the options with every kept suggestion applied, the
 * suggestions in order, and the problems. Rules add through Add, AddTogether, Inline and
 * MergedBefore, and every suggestion kept goes through Add. current_ is therefore the starting
 * options with each suggestion in made_ applied in turn. Print writes one line per suggestion and
 * per problem. It then writes a command line rebuilt from the given arguments, with inputs
 * reordered and the suggested options appended.
 */
#include "suggest/SuggestState.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "Console.h"
#include "File.h"
#include "StringTools.h"

// Clears three flags in the options that trials are built from; the given arguments are held apart
// in given_ for the printed command line.
SuggestState::SuggestState(const Options& options, std::vector<std::string> given)
    : current_(options), given_(std::move(given)) {
    current_.suggest = false;
    current_.warnMoved = false;
    current_.warnConditional = false;
}

bool SuggestState::Given(const std::string& option) const {
    return std::find(given_.begin(), given_.end(), option) != given_.end();
}

// Compares whole argument lists, so "--inline a" and "--inline a b" count as different.
bool SuggestState::Suggested(const std::vector<std::string>& args) const {
    return std::any_of(made_.begin(), made_.end(),
                       [&args](const Suggestion& made) { return made.args == args; });
}

// Searches the values after the option name in each --inline suggestion; an ordering suggestion,
// whose single argument is a sentence, never matches.
bool SuggestState::Inlined(const std::string& pattern) const {
    return std::any_of(made_.begin(), made_.end(), [&pattern](const Suggestion& made) {
        return made.args.front() == "--inline" &&
               std::find(made.args.begin() + 1, made.args.end(), pattern) != made.args.end();
    });
}

// An ordering suggestion moves `earlier` just before `later` in the inputs and changes nothing
// else. With inputs a, b, c, earlier c and later a, removing c leaves a, b and inserting before a
// gives c, a, b. If `later` is not found, `earlier` goes to the end.
void SuggestState::Apply(Options& options, const Suggestion& suggestion) {
    const std::vector<std::string>& args = suggestion.args;
    if (!suggestion.earlier.empty()) {
        std::vector<std::string>& inputs = options.inputs;
        inputs.erase(std::remove(inputs.begin(), inputs.end(), suggestion.earlier), inputs.end());
        const auto later = std::find(inputs.begin(), inputs.end(), suggestion.later);
        inputs.insert(later, suggestion.earlier);
        return;
    }
    // Options of several values (--keep, --inline, -I, -D) append all of them; the extension
    // options take only the last value, and an unlisted option changes nothing.
    const std::string& option = args.front();
    const std::vector<std::string> values(args.begin() + 1, args.end());
    if (option == "--exact-includes") {
        options.exactIncludes = true;
    } else if (option == "--angle-includes") {
        options.angleIncludes = true;
    } else if (option == "--isolate") {
        options.isolate = true;
    } else if (option == "--keep") {
        options.keepPatterns.insert(options.keepPatterns.end(), values.begin(), values.end());
    } else if (option == "--inline") {
        options.inlinePatterns.insert(options.inlinePatterns.end(), values.begin(), values.end());
    } else if (option == "-I") {
        options.includeDirs.insert(options.includeDirs.end(), values.begin(), values.end());
    } else if (option == "-D") {
        options.defines.insert(options.defines.end(), values.begin(), values.end());
    } else if (option == "--file-extensions-inline") {
        options.inlineExtensions.push_back(values.back());
    } else if (option == "--file-extensions-source") {
        options.sourceExtensions.push_back(values.back());
    } else if (option == "--file-extensions-header") {
        options.headerExtensions.push_back(values.back());
    } else if (option == "--out-source-ext") {
        options.outSourceExtension = values.back();
    }
}

void SuggestState::Add(Suggestion suggestion) {
    Apply(current_, suggestion);
    made_.push_back(std::move(suggestion));
}

// Applies the batch to a copy first. If the trial with the batch reaches less far than `trial`,
// none are kept and `trial` comes back unchanged. A tie, such as LOADED against LOADED, keeps them
// all.
Trial SuggestState::AddTogether(std::vector<Suggestion> suggestions, Trial trial) {
    if (suggestions.empty()) {
        return trial;
    }
    Options with = current_;
    for (const Suggestion& suggestion : suggestions) {
        Apply(with, suggestion);
    }
    Trial after = Trial::Of(with);
    if (after.reached < trial.reached) {
        return trial;
    }
    for (Suggestion& suggestion : suggestions) {
        Add(std::move(suggestion));
    }
    return after;
}

void SuggestState::Problem(std::string place, std::string why) {
    problems_.push_back({std::move(place), std::move(why), {}, {}, {}});
}

// Checks the exact pair {"--inline", pattern}, so a pattern that came inside a longer --inline
// list, as RenamingRule makes, is not caught here.
void SuggestState::Inline(const File& file, std::size_t line, std::string why, const File& target,
                          CodeBase& code) {
    std::vector<std::string> args = {"--inline", code.PatternFor(target)};
    if (!Suggested(args)) {
        Add({Place(file, line), std::move(why), std::move(args), {}, {}});
    }
}

void SuggestState::MergedBefore(const File& earlier, const File& later, const std::string& why) {
    const std::string earlierPath = earlier.path.ToString();
    const std::string laterPath = later.path.ToString();
    const auto named = [this](const std::string& path) {
        return std::find(current_.inputs.begin(), current_.inputs.end(), path) !=
               current_.inputs.end();
    };
    // The order can be set only when both files are named in --in; otherwise it becomes a problem
    // placed at the earlier file's path.
    if (!named(earlierPath) || !named(laterPath)) {
        Problem(earlierPath, why);
        return;
    }
    // The args hold a readable sentence in place of an option; earlier and later tell Apply and
    // CommandArguments to reorder the inputs instead.
    Add({earlierPath,
         why,
         {"name " + earlierPath + " before " + laterPath + " in --in"},
         earlierPath,
         laterPath});
}

std::vector<Waypath::Path> SuggestState::SearchFolders() const {
    std::vector<Waypath::Path> folders;
    for (const std::string& folder : current_.includeDirs) {
        folders.emplace_back(StringTools::CollapseSlashes(folder));
    }
    return folders;
}

std::vector<std::string> SuggestState::CommandArguments() const {
    std::vector<std::string> args;
    for (const std::string& argument : given_) {
        if (argument != "--suggest") {
            args.push_back(argument);
        }
    }
    // The inputs move among the given arguments only: a suggested option's value may be
    // the same path (--inline of a header named in --in).
    for (const Suggestion& suggestion : made_) {
        if (!suggestion.earlier.empty()) {
            args.erase(std::remove(args.begin(), args.end(), suggestion.earlier), args.end());
            // As in Apply, a `later` that is not found puts `earlier` at the end.
            args.insert(std::find(args.begin(), args.end(), suggestion.later), suggestion.earlier);
        }
    }
    for (const Suggestion& suggestion : made_) {
        if (suggestion.earlier.empty()) {
            args.insert(args.end(), suggestion.args.begin(), suggestion.args.end());
        }
    }
    return args;
}

void SuggestState::Print() const {
    for (const Suggestion& suggestion : made_) {
        std::string option;
        for (const std::string& argument : suggestion.args) {
            option += (option.empty() ? "" : " ") + Quoted(argument);
        }
        // An ordering suggestion prints its sentence as is; the others print their arguments
        // shell-quoted and joined by spaces.
        Console::Result(suggestion.place + ": " + suggestion.why + ": " +
                        (suggestion.earlier.empty() ? option : suggestion.args.front()));
    }
    for (const Suggestion& problem : problems_) {
        Console::Result(problem.place + ": " + problem.why + ": no option handles this");
    }
    // The last line is a ready command: the program name followed by the quoted arguments.
    std::string line = "twofold";
    for (const std::string& argument : CommandArguments()) {
        line += " " + Quoted(argument);
    }
    Console::Result(line);
}

std::string SuggestState::Place(const File& file, std::size_t line) {
    return file.path.ToString() + ":" + std::to_string(line);
}

// An argument of only letters, digits and the listed punctuation is printed bare. Any other, the
// empty one included, is put in single quotes with each ' written as '\''. For example, it's
// becomes 'it'\''s'.
std::string SuggestState::Quoted(const std::string& argument) {
    const bool plain =
        !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char ch) {
            return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= '0' && ch <= '9') ||
                   std::string_view("_@%+=:,./-").find(ch) != std::string_view::npos;
        });
    if (plain) {
        return argument;
    }
    std::string quoted = "'";
    for (const char ch : argument) {
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    }
    return quoted + "'";
}
