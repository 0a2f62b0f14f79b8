#include "RunningHeaderOrder.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <queue>

void RunningHeaderOrder::Take(const std::vector<HeaderFile*>& loaded,
                              std::vector<HeaderFile*>& placed) {
    placed.clear();
    const std::size_t first = placed_.size();
    const std::size_t count = loaded.size() - first;
    if (count == 0) {
        return;
    }
    placed_.resize(loaded.size(), false);
    for (std::size_t position = first; position < loaded.size(); ++position) {
        positionOf_.emplace(loaded[position], position);
    }
    pending_.assign(count, 0);
    edges_.clear();
    for (std::size_t taken = 0; taken < count; ++taken) {
        // Every entry counts, repeats included. One naming a file that is no header, or a
        // header an earlier call could not place, keeps its header waiting for good.
        loaded[first + taken]->ForEachDependency([&](const File* include) {
            const auto found = positionOf_.find(include);
            const bool header = found != positionOf_.end();
            if (header && placed_[found->second]) {
                return;
            }
            ++pending_[taken];
            if (header && found->second >= first) {
                edges_.emplace_back(found->second - first, taken);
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
    std::vector<std::size_t> filled(firstDependent_.begin(), firstDependent_.end() - 1);
    for (const auto& edge : edges_) {
        dependents_[filled[edge.first]++] = edge.second;
    }

    // The heap holds exactly the ready headers not placed yet, the first loaded on top.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t taken = 0; taken < count; ++taken) {
        if (pending_[taken] == 0) {
            ready.push(taken);
        }
    }
    while (!ready.empty()) {
        const std::size_t taken = ready.top();
        ready.pop();
        placed_[first + taken] = true;
        placed.push_back(loaded[first + taken]);
        for (std::size_t at = firstDependent_[taken]; at < firstDependent_[taken + 1]; ++at) {
            if (--pending_[dependents_[at]] == 0) {
                ready.push(dependents_[at]);
            }
        }
    }
    waiting_ += count - placed.size();
}
