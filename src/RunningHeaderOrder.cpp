#include "RunningHeaderOrder.h"

#include <algorithm>
#include <functional>
#include <numeric>

void RunningHeaderOrder::Take(const std::vector<HeaderFile*>& loaded,
                              std::vector<HeaderFile*>& placed) {
    placed.clear();
    const std::size_t first = placed_.size();
    const std::size_t count = loaded.size() - first;
    if (count == 0) {
        return;
    }
    placed_.resize(loaded.size(), false);
    // std::less orders any two pointers, which the built-in < does not promise.
    const std::less<const File*> before;
    takenByRecord_.clear();
    for (std::size_t taken = 0; taken < count; ++taken) {
        takenByRecord_.emplace_back(loaded[first + taken], taken);
    }
    std::sort(takenByRecord_.begin(), takenByRecord_.end(),
              [&before](const auto& a, const auto& b) { return before(a.first, b.first); });
    pending_.assign(count, 0);
    edges_.clear();
    for (std::size_t taken = 0; taken < count; ++taken) {
        // Every entry counts, repeats included. One naming a file that is no header, or a
        // header an earlier call could not place, keeps its header waiting for good; any
        // other header of an earlier call is placed.
        loaded[first + taken]->ForEachDependency([&](const File* include) {
            if (include->type != HEADER) {
                ++pending_[taken];
                return;
            }
            const auto found = std::lower_bound(
                takenByRecord_.begin(), takenByRecord_.end(), include,
                [&before](const auto& entry, const File* record) { return before(entry.first, record); });
            if (found != takenByRecord_.end() && found->first == include) {
                ++pending_[taken];
                edges_.emplace_back(found->second, taken);
            } else if (!waiting_.empty() && waiting_.count(include) != 0) {
                ++pending_[taken];
            }
        });
    }
    // The headers waiting for each header, side by side in one list.
    firstDependent_.assign(count + 1, 0);
    for (const auto& edge : edges_) {
        ++firstDependent_[edge.first + 1];
    }
    std::partial_sum(firstDependent_.begin(), firstDependent_.end(), firstDependent_.begin());
    dependents_.resize(edges_.size());
    filled_.assign(firstDependent_.begin(), firstDependent_.end() - 1);
    for (const auto& edge : edges_) {
        dependents_[filled_[edge.first]++] = edge.second;
    }

    // The heap holds exactly the ready headers not placed yet, the first loaded on top.
    const std::greater<> later;
    ready_.clear();
    for (std::size_t taken = 0; taken < count; ++taken) {
        if (pending_[taken] == 0) {
            ready_.push_back(taken);
        }
    }
    std::make_heap(ready_.begin(), ready_.end(), later);
    while (!ready_.empty()) {
        std::pop_heap(ready_.begin(), ready_.end(), later);
        const std::size_t taken = ready_.back();
        ready_.pop_back();
        placed_[first + taken] = true;
        placed.push_back(loaded[first + taken]);
        for (std::size_t at = firstDependent_[taken]; at < firstDependent_[taken + 1]; ++at) {
            if (--pending_[dependents_[at]] == 0) {
                ready_.push_back(dependents_[at]);
                std::push_heap(ready_.begin(), ready_.end(), later);
            }
        }
    }
    for (std::size_t taken = 0; taken < count; ++taken) {
        if (!placed_[first + taken]) {
            waiting_.insert(loaded[first + taken]);
        }
    }
}
