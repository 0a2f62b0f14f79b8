#include "HeaderCycle.h"

#include <algorithm>

Fatal HeaderCycle::Describe(const std::vector<Waypath::Path>& walk) {
    const Waypath::Path& repeated = walk.back();
    Fatal fatal = Fatal::Line("Fail! Header include cycle! Path: " + repeated.ToString());
    // The cycle runs from the first visit of the repeated header to its second; a walk that
    // stopped without coming back holds that header once and names no cycle.
    const auto last = walk.end() - 1;
    for (auto step = std::find(walk.begin(), last, repeated); step != last; ++step) {
        fatal.AddLine("Fail! Cycle: " + step->ToString() + " includes " + (step + 1)->ToString());
    }
    return fatal;
}
