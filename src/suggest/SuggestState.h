#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "CodeBase.h"
#include "Options.h"
#include "Path.h"
#include "suggest/Trial.h"

class File;

// One line of --suggest's answer: the place that shows the need, why, and the option (or,
// for a problem, nothing).
struct Suggestion {
    std::string place;
    std::string why;
    std::vector<std::string> args;
    // A source to name before another in --in: the included one and its includer.
    std::string earlier;
    std::string later;
};

// What the rules share while --suggest runs: the options as they grow, the suggestions kept
// and the problems no option handles. A rule adds to it; the driver prints it.
class SuggestState {
public:
    SuggestState(const Options& options, std::vector<std::string> given);

    const Options& Current() const { return current_; }
    const std::vector<Suggestion>& Made() const { return made_; }
    const std::vector<Suggestion>& Problems() const { return problems_; }

    // Whether the option was among the arguments given.
    bool Given(const std::string& option) const;
    // Whether these arguments were suggested already.
    bool Suggested(const std::vector<std::string>& args) const;
    // Whether some --inline suggestion names the pattern.
    bool Inlined(const std::string& pattern) const;

    // The options with the suggestion's option added.
    static void Apply(Options& options, const Suggestion& suggestion);
    // Keeps the suggestion, and its option from now on.
    void Add(Suggestion suggestion);
    // Keeps all of the suggestions when a load with them gets at least as far as `trial`,
    // the load without them, and returns the load it keeps.
    Trial AddTogether(std::vector<Suggestion> suggestions, Trial trial);
    void Problem(std::string place, std::string why);
    // --inline for the target, once.
    void Inline(const File& file, std::size_t line, std::string why, const File& target,
                CodeBase& code);
    // `earlier` must be merged before `later`: named before it in --in.
    void MergedBefore(const File& earlier, const File& later, const std::string& why);

    std::vector<Waypath::Path> SearchFolders() const;
    // The arguments of the suggested command line, without the program's name.
    std::vector<std::string> CommandArguments() const;
    // The suggestion lines, the problem lines and the command line on standard output.
    void Print() const;

    static std::string Place(const File& file, std::size_t line);
    // An argument as a POSIX shell reads it back.
    static std::string Quoted(const std::string& argument);

private:
    Options current_;
    std::vector<std::string> given_;
    std::vector<Suggestion> made_;
    std::vector<Suggestion> problems_;
};
