#pragma once

#include <unordered_set>
#include <vector>

#include "HeaderFile.h"

// The merged header's order, worked out while the run loads, so that each header's block can
// be written as soon as the header and everything it includes are loaded, and its text let
// go. The merge takes again and again the first ready header in load order; since loading is
// depth first, that comes to the order in which headers finish loading, less the headers that
// never become ready (a cycle, or a header that includes a source):
// - When a header finishes, every header it includes has finished too, or is still loading,
//   which can only be through a cycle. So a header that is not ready then never will be.
// - No other header becomes ready then: one that includes it and finished before it reached
//   it while it was loading, through a cycle again.
// - A header still loading includes the file loading above it (or a source, and is never
//   ready), and so on up to the header that finished: none of them can come before it, however
//   early they were loaded. Headers loaded later come after it anyway.
class RunningHeaderOrder {
public:
    // The header was read and its includes are being loaded.
    void Open(const HeaderFile& header);
    // The header and everything it reaches are loaded (or it could not be read, and reaches
    // nothing). True when it takes its place now, after every header placed before; false when
    // it never will.
    bool Close(const HeaderFile& header);

    // Whether every header closed so far took its place; otherwise the headers have no order.
    bool Complete() const { return waiting_.empty(); }
    // For each of these headers, whether it took its place.
    std::vector<bool> Placed(const std::vector<HeaderFile*>& headers) const;

private:
    // The headers whose includes are being loaded, the last opened last.
    std::vector<const File*> open_;
    // The headers that never take their place (none, unless the headers have no order).
    std::unordered_set<const File*> waiting_;
};
