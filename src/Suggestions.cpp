/*
 * Runs a suggest run: loads quietly with the given options and passes one trial load through every
 * rule in turn, letting each rule change the state's options. When that chain ends loaded, a
 * second load made with suggest set lets the rules look at the code. A final load checks the
 * resulting options, and the answer is compiled only if that load ordered and no problem was
 * recorded.
 */
#include "Suggestions.h"

#include "CodeBase.h"
#include "Console.h"
#include "suggest/CompileLoop.h"
#include "suggest/SuggestRules.h"
#include "suggest/SuggestState.h"
#include "suggest/Trial.h"

std::optional<Fatal> Suggestions::Run(const Options& options,
                                      const std::vector<std::string>& given) {
    Console::SetQuiet(true);
    SuggestState state(options, given);
    const std::vector<std::unique_ptr<SuggestRule>> rules = SuggestRules::All();
    Trial trial = Trial::Of(state.Current());
    for (const auto& rule : rules) {
        // Each rule takes the trial its predecessor returned and hands back the one to pass on, so
        // a rule sees the options the rules before it added.
        trial = rule->Load(state, std::move(trial));
    }
    if (trial.loaded) {
        // The code rules look at the load that records where macros change.
        Options withContexts = state.Current();
        withContexts.suggest = true;
        const Trial looked = Trial::Of(withContexts);
        if (looked.loaded) {
            CodeBase code(*looked.loaded);
            for (const auto& rule : rules) {
                rule->Look(state, *looked.loaded, code);
            }
        }
    }
    const Trial final = Trial::Of(state.Current());
    // Any reach short of ORDERED means the suggested options still fail, which is recorded as a
    // problem and skips the compile.
    if (final.reached != Trial::Reached::ORDERED) {
        state.Problem("twofold", "the suggested command line still fails with " + final.Failure());
    } else if (!options.noCompile && state.Problems().empty()) {
        CompileLoop::Run(state, options.quiet);
    }
    state.Print();
    if (!state.Problems().empty()) {
        return Fatal::Raw(std::string(), 1);
    }
    return std::nullopt;
}
