#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "HeaderFile.h"

// The merged header's order, worked out while the run loads, so that each header's block can
// be written as soon as its place is known and its text let go. Like the order made after
// loading, it takes again and again the first ready header in load order, and it comes to
// the same order: it is called only when every header loaded so far is loaded completely, so
// those headers include only one another (or files that are no headers, which never become
// ready). Each of them that becomes ready among them comes before every header loaded later,
// and one that does not never becomes ready.
class RunningHeaderOrder {
public:
    // Takes the headers loaded since the last call (`loaded`: every header so far, in load
    // order) and puts into `placed` those that can be written now, in header order.
    void Take(const std::vector<HeaderFile*>& loaded, std::vector<HeaderFile*>& placed);

    // Whether every header taken so far was placed; otherwise the headers have no order.
    bool Complete() const { return waiting_ == 0; }
    // For each header taken, in load order, whether it was placed.
    const std::vector<bool>& Placed() const { return placed_; }

private:
    std::vector<bool> placed_;
    std::unordered_map<const File*, std::size_t> positionOf_;
    std::size_t waiting_ = 0;
    // Working lists of one call, kept for their memory: by position among the headers taken
    // in the call, the include entries not placed yet, and (included, includer) pairs.
    std::vector<std::size_t> pending_;
    std::vector<std::pair<std::size_t, std::size_t>> edges_;
    std::vector<std::size_t> firstDependent_;
    std::vector<std::size_t> dependents_;
};
