#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "FileDictionary.h"
#include "MergedText.h"
#include "Options.h"
#include "PendingOutput.h"
#include "RunningHeaderOrder.h"

// The merged pair written while the run loads. Sources stand in load order, so each source's
// block can go to the source output's temporary as soon as the file and everything it
// includes are loaded, and its text can go. A header's block goes to the header output's
// temporary as soon as the header and everything it includes are loaded, which is when its
// place in the header order is known (RunningHeaderOrder): a run then holds no header's text
// longer than it takes to load what the header reaches, and no source's text longer than it
// takes to load its input. The pair is still put into place as one, header first; a run that
// fails takes the temporaries with it.
class SourceStream {
public:
    // Whether a run with these options can write its merged source while loading: only when
    // nothing that is known after loading goes into it (a text above the sources, headers
    // moved into it) and nothing reads the sources' texts again after loading (warnings, the
    // graph, listings, suggestions). Otherwise the sources are kept and written at the end.
    static bool Fits(const Options& options);

    // Starts the source output when the options fit and its target can take a temporary now;
    // otherwise the stream stays off (the merge then writes the source whole, and reports
    // there whatever keeps its target from being written). The header output is started the
    // same way, with its first lines; when it cannot be, the headers are written at the end.
    explicit SourceStream(const Options& options);

    bool On() const { return output_ != nullptr; }

    // Writes the blocks of the sources loaded since the last call, in load order, and lets
    // their texts go. Call it only when every file loaded so far is completely loaded.
    // `filesWithLinesThatMayMove`: the loader's list of them (LoadResult), so far.
    void Take(FileDictionary& files, const std::vector<const File*>& filesWithLinesThatMayMove);
    // The loader's word that the file was read and its includes are being loaded, and that
    // the file and everything it reaches are loaded (or it could not be read). A header's
    // block is written when it closes, if it takes its place then.
    void Opened(const File& file);
    void Closed(File& file, FileDictionary& files);

    // Whether the headers' blocks are written while loading (their output could be begun);
    // otherwise their texts are kept and the merged header is made from them.
    bool HeadersStreamed() const { return headerOutput_ != nullptr; }
    // Which headers were placed; all of them unless they have no order.
    const RunningHeaderOrder& HeaderOrder() const { return headerOrder_; }

    // Writes what is still buffered and hands over the source output, to be finished and put
    // into place with the header.
    PendingOutput& Written();
    // The same for the header output, when HeadersStreamed.
    PendingOutput& WrittenHeader();

private:
    // The files listed since the last call, whose texts the warning on moved include lines
    // reads after loading, with the headers their lines name (read again when an earlier
    // call let them go).
    std::unordered_set<const File*> TextsToKeep(
        FileDictionary& files, const std::vector<const File*>& filesWithLinesThatMayMove);

    // Adds the file's block to `buffer`, writing the buffer to `output` once it is full.
    void Add(const File& file, const FileDictionary& files, bool isSource, std::string& buffer,
             PendingOutput& output);

    bool lineDirectives_ = false;
    std::unique_ptr<PendingOutput> output_;
    std::unique_ptr<PendingOutput> headerOutput_;
    // Blocks are gathered up to about this many bytes before one write.
    static constexpr std::size_t kWriteBytes = 256 * 1024;
    std::string buffer_;
    std::string headerBuffer_;
    std::string pathText_;   // a banner's path, when it is not the file's identity
    std::size_t taken_ = 0;  // sources written so far
    RunningHeaderOrder headerOrder_;
    std::size_t filesSeen_ = 0;  // entries of the loader's list of files with lines that move
};
