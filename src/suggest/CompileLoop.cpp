#include "suggest/CompileLoop.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "CodeBase.h"
#include "Console.h"
#include "File.h"
#include "suggest/CompileCheck.h"
#include "suggest/CompilerCommand.h"
#include "suggest/IsolateRule.h"
#include "suggest/Trial.h"

namespace {

void AddCandidate(std::vector<std::vector<std::string>>& candidates, const SuggestState& state,
                  std::vector<std::string> args) {
    if (!state.Suggested(args) &&
        std::find(candidates.begin(), candidates.end(), args) == candidates.end()) {
        candidates.push_back(std::move(args));
    }
}

void InlineCandidate(std::vector<std::vector<std::string>>& candidates, const SuggestState& state,
                     const File& file, const CodeBase& code) {
    const std::string pattern = code.PatternFor(file);
    const std::vector<std::string>& inlined = state.Current().inlinePatterns;
    if (file.type != SOURCE &&
        std::find(inlined.begin(), inlined.end(), pattern) == inlined.end()) {
        AddCandidate(candidates, state, {"--inline", pattern});
    }
}

// The headers that follow or inline the file, directly or through other headers, in load
// order.
std::vector<const File*> HeaderIncluders(const LoadResult& loaded, const File& file) {
    std::vector<const File*> found;
    std::vector<const File*> pending = {&file};
    while (!pending.empty()) {
        const File* included = pending.back();
        pending.pop_back();
        for (const auto& owned : loaded.files.GetAllFiles()) {
            const File* includer = owned.get();
            const bool includes =
                includer->type != SOURCE &&
                std::any_of(includer->scan.includes.begin(), includer->scan.includes.end(),
                            [included](const IncludeRecord& include) {
                                return include.file == included && include.Dropped();
                            });
            if (includes && includer != &file &&
                std::find(found.begin(), found.end(), includer) == found.end()) {
                found.push_back(includer);
                pending.push_back(includer);
            }
        }
    }
    std::sort(found.begin(), found.end(), [&loaded](const File* a, const File* b) {
        const auto& files = loaded.files.GetAllFiles();
        const auto at = [&files](const File* f) {
            return std::find_if(files.begin(), files.end(),
                                [f](const auto& owned) { return owned.get() == f; });
        };
        return at(a) < at(b);
    });
    return found;
}

// The options that could mend the error: inlining the file it stands in, the headers that
// include that file and those it includes (the merge moves a header's text away from where
// it was included), then the ways of finding include lines.
std::vector<std::vector<std::string>> Candidates(const SuggestState& state,
                                                 const CompileError& error) {
    std::vector<std::vector<std::string>> candidates;
    const Trial trial = Trial::Of(state.Current());
    if (trial.loaded) {
        const CodeBase code(*trial.loaded);
        for (const auto& owned : trial.loaded->files.GetAllFiles()) {
            const File& file = *owned;
            if (error.file.empty() || file.path.ToString() != error.file) {
                continue;
            }
            InlineCandidate(candidates, state, file, code);
            // What a source meets only in the one translation unit comes from the sources
            // before it: their macros and file-local names, which --isolate keeps to them.
            if (file.type == SOURCE && !state.Current().isolate) {
                AddCandidate(candidates, state, {"--isolate"});
            }
            const std::vector<const File*> includers = file.type == SOURCE
                                                           ? std::vector<const File*>()
                                                           : HeaderIncluders(*trial.loaded, file);
            for (const File* includer : includers) {
                InlineCandidate(candidates, state, *includer, code);
            }
            for (const IncludeRecord& include : file.scan.includes) {
                if (include.file != nullptr && include.Dropped()) {
                    InlineCandidate(candidates, state, *include.file, code);
                }
            }
            // The header with every header that includes it: its text then stays with the
            // sources that reach it.
            if (!includers.empty()) {
                std::vector<std::string> args = {"--inline", code.PatternFor(file)};
                for (const File* includer : includers) {
                    args.push_back(code.PatternFor(*includer));
                }
                AddCandidate(candidates, state, std::move(args));
            }
        }
    }
    // A definition made twice that the linker names: the headers that define it, inlined,
    // define it only in the sources that include them.
    const std::string name = error.DefinedTwice();
    if (trial.loaded && !name.empty()) {
        CodeBase code(*trial.loaded);
        for (const HeaderFile* header : trial.loaded->files.GetAllHeaderFiles()) {
            for (const CodeFacts::Definition& definition :
                 code.Facts(*header).OutOfLineDefinitions()) {
                if (definition.name == name) {
                    InlineCandidate(candidates, state, *header, code);
                }
            }
        }
    }
    // A name defined twice in the one translation unit: sources that each had it to
    // themselves, which --isolate renames per source.
    const bool definedAgain = error.text.find("redefinition of") != std::string::npos ||
                              error.text.find("conflicting types for") != std::string::npos;
    if ((definedAgain || !name.empty()) && !state.Current().isolate) {
        AddCandidate(candidates, state, {"--isolate"});
    }
    // An include line the compiler cannot follow from the merged pair.
    if (error.text.find("No such file or directory") != std::string::npos) {
        if (!state.Current().exactIncludes) {
            AddCandidate(candidates, state, {"--exact-includes"});
        }
        if (!state.Current().angleIncludes && !state.Current().includeDirs.empty()) {
            AddCandidate(candidates, state, {"--angle-includes"});
        }
    }
    return candidates;
}

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& argument : args) {
        text += (text.empty() ? "" : " ") + SuggestState::Quoted(argument);
    }
    return text;
}

std::string Describe(const CompileOutcome& outcome) {
    if (!outcome.merged) {
        return "the merge fails";
    }
    if (outcome.compiled) {
        return "compiles and links";
    }
    return "fails at " + outcome.first->Place() + ": " + outcome.first->text;
}

// Whether a trial got further: it compiles, or the first error is another and fewer errors
// remain. A fatal error hides every error behind it, so getting past one is progress however
// many errors then show.
bool Better(const CompileOutcome& trial, const CompileOutcome& before) {
    if (!trial.merged) {
        return false;
    }
    if (trial.compiled) {
        return true;
    }
    return !(*trial.first == *before.first) &&
           (trial.errors < before.errors || before.first->fatal);
}

// The lines on standard error while the trials run; on a terminal a line before each
// compile says what is being tried, and the result line takes its place.
class TrialLines {
public:
    explicit TrialLines(bool quiet) : quiet_(quiet), terminal_(::isatty(STDERR_FILENO) == 1) {}

    void Start(int trial, const std::string& option) const {
        if (!quiet_ && terminal_) {
            std::cerr << "twofold: trial " << trial << " of " << CompileLoop::kTrialBudget
                      << ": compiling with " << option << "..." << std::flush;
        }
    }
    void Done(int trial, const std::string& option, const CompileOutcome& outcome) const {
        if (quiet_) {
            return;
        }
        if (terminal_) {
            std::cerr << "\r\x1b[K";
        }
        std::cerr << "twofold: trial " << trial << " of " << CompileLoop::kTrialBudget << ": "
                  << option << ": " << Describe(outcome) << '\n'
                  << std::flush;
    }

private:
    bool quiet_;
    bool terminal_;
};

}  // namespace

void CompileLoop::Run(SuggestState& state, bool quiet) {
    const std::vector<std::string> compiler = CompilerCommand::Chosen(state.Current());
    if (compiler.empty() || !CompilerCommand::Found(compiler.front())) {
        const std::string name =
            compiler.empty() ? state.Current().compiler.value_or("") : compiler.front();
        Console::Warning("twofold",
                         "no compiler \"" + name +
                             "\" found; the suggested command line is "
                             "not compiled",
                         "");
        return;
    }
    const CompileCheck check(compiler);
    CompileOutcome outcome = check.Try(state.Current());
    if (!outcome.merged) {
        // Unchecked, the line cannot count as one that compiles.
        state.Problem("twofold", "the suggested command line does not merge to be compiled (\"" +
                                     outcome.mergeFailure + "\")");
        return;
    }
    const TrialLines lines(quiet);
    int trials = 0;
    while (!outcome.compiled && trials < kTrialBudget) {
        bool progress = false;
        for (const std::vector<std::string>& args : Candidates(state, *outcome.first)) {
            if (trials == kTrialBudget) {
                break;
            }
            ++trials;
            const std::string option = Joined(args);
            lines.Start(trials, option);
            Options with = state.Current();
            const Suggestion suggestion{
                outcome.first->Place(),
                "the merged pair fails with \"" + outcome.first->text + "\"",
                args,
                {},
                {}};
            SuggestState::Apply(with, suggestion);
            std::vector<Suggestion> headers;
            if (args == std::vector<std::string>{"--isolate"}) {
                const Trial current = Trial::Of(state.Current());
                if (current.loaded) {
                    headers = IsolateRule::PublicHeaders(state.Current(), *current.loaded);
                }
                for (const Suggestion& header : headers) {
                    SuggestState::Apply(with, header);
                }
            }
            const CompileOutcome tried = check.Try(with);
            lines.Done(trials, option, tried);
            if (Better(tried, outcome)) {
                state.Add(suggestion);
                for (Suggestion& header : headers) {
                    state.Add(std::move(header));
                }
                outcome = tried;
                progress = true;
                break;
            }
        }
        if (!progress) {
            break;
        }
    }
    if (!outcome.compiled) {
        const CompileError& error = *outcome.first;
        state.Problem(error.Place(),
                      std::string(error.file.empty() ? "the merged pair does not link: "
                                                     : "the merged pair does not compile: ") +
                          error.text);
    }
}
