#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "FileDictionary.h"
#include "Options.h"
#include "PendingOutput.h"

// The merged source written while the run loads. Sources stand in load order, so each
// source's block can go to the source output's temporary as soon as the file and everything
// it includes are loaded, and its text can go: a run then holds the texts of the headers
// only (their order is known when all are loaded). The pair is still put into place as one,
// after the header; a run that fails takes the temporary with it.
class SourceStream {
public:
    // Whether a run with these options can write its merged source while loading: only when
    // nothing that is known after loading goes into it (a text above the sources, headers
    // moved into it) and nothing reads the sources' texts again after loading (warnings, the
    // graph, listings, suggestions). Otherwise the sources are kept and written at the end.
    static bool Fits(const Options& options);

    // Starts the source output when the options fit and its target can take a temporary now;
    // otherwise the stream stays off (the merge then writes the source whole, and reports
    // there whatever keeps its target from being written).
    explicit SourceStream(const Options& options);

    bool On() const { return output_ != nullptr; }

    // Writes the blocks of the sources loaded since the last call, in load order, and lets
    // their texts go. Call it only when every source loaded so far is completely loaded.
    void Take(FileDictionary& files);

    // Writes what is still buffered and hands over the output, to be finished and put into
    // place with the header.
    PendingOutput& Written();

private:
    void Flush();

    bool lineDirectives_ = false;
    std::unique_ptr<PendingOutput> output_;
    // Blocks are gathered up to about this many bytes before one write.
    static constexpr std::size_t kWriteBytes = 256 * 1024;
    std::string buffer_;
    std::size_t taken_ = 0;  // sources written so far
};
