#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "FileDictionary.h"
#include "HeaderSpool.h"
#include "MergedText.h"
#include "Options.h"
#include "PendingOutput.h"

// The merged source written while the run loads. Sources stand in load order, so each
// source's block can go to the source output's temporary as soon as the file and everything
// it includes are loaded, and its text can go. The headers' blocks go to a spool at the same
// point (only their order waits until all are loaded), and their texts go too: a run then
// holds no file's text longer than it takes to load one input. The pair is still put into
// place as one, header first; a run that fails takes the temporary with it.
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

    // Writes the blocks of the sources loaded since the last call, in load order, and the
    // headers' blocks to the spool, and lets their texts go. Call it only when every file
    // loaded so far is completely loaded.
    void Take(FileDictionary& files);

    // Whether the headers' blocks went to the spool (which could be created); otherwise their
    // texts are kept and the merged header is made from them.
    bool Spooled() const { return spool_.On(); }
    HeaderSpool& Spool() { return spool_; }
    // The header output to copy together from the spool: `top`, then these headers' blocks.
    HeaderSpool::Output HeaderOutput(std::string name, std::string top,
                                     const std::vector<const HeaderFile*>& order,
                                     const FileDictionary& files) const;

    // Writes what is still buffered and hands over the output, to be finished and put into
    // place with the header.
    PendingOutput& Written();

private:
    // The files loaded since the last call whose texts the warning on moved include lines
    // reads after loading, with the headers their lines name (read again when an earlier
    // call let them go).
    std::unordered_set<const File*> TextsToKeep(FileDictionary& files);

    void Flush();

    bool lineDirectives_ = false;
    std::unique_ptr<PendingOutput> output_;
    // Blocks are gathered up to about this many bytes before one write.
    static constexpr std::size_t kWriteBytes = 256 * 1024;
    std::string buffer_;
    // Each file's block, made anew in the same memory.
    MergedText block_;
    std::size_t taken_ = 0;  // sources written so far
    HeaderSpool spool_;
    std::size_t headersTaken_ = 0;  // headers spooled so far, which are the spool's pieces
    std::size_t filesSeen_ = 0;     // records of every kind looked at for include lines that move
};
