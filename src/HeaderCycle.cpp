#include "HeaderCycle.h"

#include <algorithm>

#include "File.h"

namespace {

// Appends to `through` the inline files by which `from` includes `next`, the first include
// line that does in line order; whether there is one.
bool InlineFilesTowards(const File& from, const File* next, std::vector<Waypath::Path>& through) {
    for (const IncludeRecord& include : from.scan.includes) {
        if (include.file == nullptr) {
            continue;
        }
        if (include.file == next && include.action == IncludeAction::FOLLOWED) {
            return true;
        }
        if (include.action == IncludeAction::INLINED) {
            through.push_back(include.file->path);
            if (InlineFilesTowards(*include.file, next, through)) {
                return true;
            }
            through.pop_back();
        }
    }
    return false;
}

}  // namespace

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

std::vector<Waypath::Path> HeaderCycle::WithInlineFiles(const std::vector<const File*>& headers) {
    std::vector<Waypath::Path> walk;
    walk.reserve(headers.size());
    for (std::size_t step = 0; step < headers.size(); ++step) {
        walk.push_back(headers[step]->path);
        if (step + 1 < headers.size()) {
            InlineFilesTowards(*headers[step], headers[step + 1], walk);
        }
    }
    return walk;
}
