#pragma once

#include <cstddef>
#include <unordered_set>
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
    bool Complete() const { return waiting_.empty(); }
    // For each header taken, in load order, whether it was placed.
    const std::vector<bool>& Placed() const { return placed_; }

private:
    std::vector<bool> placed_;
    // The headers an earlier call could not place (none, unless the headers have no order).
    std::unordered_set<const File*> waiting_;
    // Working lists of one call, kept for their memory: the headers taken, by record, with
    // their position among them; by that position, the include entries not placed yet; and
    // (included, includer) pairs.
    std::vector<std::pair<const File*, std::size_t>> takenByRecord_;
    std::vector<std::size_t> pending_;
    std::vector<std::pair<std::size_t, std::size_t>> edges_;
    std::vector<std::size_t> firstDependent_;
    std::vector<std::size_t> dependents_;
    std::vector<std::size_t> filled_;
    // A heap of the ready headers not placed yet, the first loaded on top.
    std::vector<std::size_t> ready_;
};
