#include "HeaderCycle.h"

#include <algorithm>

#include "Console.h"

void HeaderCycle::FailAndExit(const std::vector<Waypath::Path>& walk) {
    const Waypath::Path& repeated = walk.back();
    Console::Fail("Fail! Header include cycle! Path: ", repeated);
    // The cycle runs from the first visit of the repeated header to its second; a walk that
    // stopped without coming back holds that header once and names no cycle.
    const auto last = walk.end() - 1;
    for (auto step = std::find(walk.begin(), last, repeated); step != last; ++step) {
        Console::Fail("Fail! Cycle: ", *step, " includes ", *(step + 1));
    }
    Console::Exit();
}
