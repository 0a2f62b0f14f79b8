/*
 * Builds a fresh instance of each --suggest rule, in the order they run: loading rules first, then
 * code rules. IncludeFolderRule appears twice, so its second run sees the include lines that
 * ExactIncludesRule and AngleIncludesRule bring in. Suggestions are applied to the shared state as
 * they are kept, so moving a row changes what the rows after it load with.
 */
#include "suggest/SuggestRules.h"

#include "suggest/AbsentIncludeRule.h"
#include "suggest/AngleIncludesRule.h"
#include "suggest/CSourceRule.h"
#include "suggest/CycleRule.h"
#include "suggest/ExactIncludesRule.h"
#include "suggest/ExtensionRule.h"
#include "suggest/IncludeFolderRule.h"
#include "suggest/IsolateRule.h"
#include "suggest/MacroNameRule.h"
#include "suggest/MovedIncludeRule.h"
#include "suggest/OptionalHeaderRule.h"
#include "suggest/PrivateDefinitionsRule.h"
#include "suggest/RenamingRule.h"
#include "suggest/SameLocalNameRule.h"

std::vector<std::unique_ptr<SuggestRule>> SuggestRules::All() {
    std::vector<std::unique_ptr<SuggestRule>> rules;
    // Loading: how files are found and read.
    rules.push_back(std::make_unique<ExtensionRule>());
    rules.push_back(std::make_unique<IncludeFolderRule>());
    rules.push_back(std::make_unique<ExactIncludesRule>());
    rules.push_back(std::make_unique<AngleIncludesRule>());
    // Again: the include lines those two bring in may need a folder too.
    rules.push_back(std::make_unique<IncludeFolderRule>());
    rules.push_back(std::make_unique<AbsentIncludeRule>());
    rules.push_back(std::make_unique<OptionalHeaderRule>());
    rules.push_back(std::make_unique<CycleRule>());
    // The code, loaded with every option found so far.
    rules.push_back(std::make_unique<MovedIncludeRule>());
    rules.push_back(std::make_unique<PrivateDefinitionsRule>());
    rules.push_back(std::make_unique<RenamingRule>());
    rules.push_back(std::make_unique<CSourceRule>());
    // IsolateRule must run before SameLocalNameRule, which returns early once isolate is set.
    rules.push_back(std::make_unique<IsolateRule>());
    rules.push_back(std::make_unique<SameLocalNameRule>());
    rules.push_back(std::make_unique<MacroNameRule>());
    return rules;
}
