#include "RunningHeaderOrder.h"

#include <algorithm>

void RunningHeaderOrder::Open(const HeaderFile& header) {
    open_.push_back(&header);
}

bool RunningHeaderOrder::Close(const HeaderFile& header) {
    // A header that could not be read was never opened.
    if (!open_.empty() && open_.back() == &header) {
        open_.pop_back();
    }
    // Every include entry must name a header that took its place: not a source (which never
    // does), not the header itself, not one still loading or one that never will.
    bool ready = true;
    header.ForEachDependency([&](const File* include) {
        ready = ready && include->type == HEADER && include != &header &&
                (waiting_.empty() || waiting_.count(include) == 0) &&
                std::find(open_.rbegin(), open_.rend(), include) == open_.rend();
    });
    if (!ready) {
        waiting_.insert(&header);
    }
    return ready;
}

std::vector<bool> RunningHeaderOrder::Placed(const std::vector<HeaderFile*>& headers) const {
    std::vector<bool> placed;
    placed.reserve(headers.size());
    for (const HeaderFile* header : headers) {
        placed.push_back(waiting_.count(header) == 0);
    }
    return placed;
}
