#pragma once

#include <memory>
#include <vector>

#include "suggest/SuggestRule.h"

// Every analysis of --suggest, in the order they run: the loading rules first, then the code
// rules. Adding a rule is a new file and a row here.
class SuggestRules {
public:
    static std::vector<std::unique_ptr<SuggestRule>> All();
};
