/*
 * Streams the merged source and header into their outputs while loading goes on, instead of
 * building them whole at the end. The constructor begins both PendingOutputs only when Fits allows
 * it and Begin succeeds. Take adds the source blocks loaded so far, and Opened and Closed feed
 * RunningHeaderOrder, so a header's block is added once it takes its place. Add gathers blocks in
 * a buffer and appends it in chunks of at least kWriteBytes. Written and WrittenHeader flush what
 * is left and hand the outputs over. Texts no longer needed are released once added.
 */
#include "SourceStream.h"

#include <string_view>
#include <unordered_set>
#include <utility>

#include "MergedText.h"
#include "Merger.h"
#include "MovedIncludes.h"

bool SourceStream::Fits(const Options& options) {
    // Any option that needs the whole load before writing (a listing, suggestions, a prepend,
    // private headers, the warnings, a graph) rules streaming out, as does having no output base.
    return options.outBase && !options.listOnly && !options.suggest && !options.prependFile &&
           !options.PrivateHeaders() && !options.warnConditional && !options.warnMoved &&
           !options.graphFile;
}

SourceStream::SourceStream(const Options& options) : lineDirectives_(options.lineDirectives) {
    if (!Fits(options)) {
        return;
    }
    const OutputNames outputs = options.Outputs();
    auto output = std::make_unique<PendingOutput>(outputs.source);
    // When the source cannot be begun, output_ stays null and streaming stays off.
    if (!output->Begin()) {
        return;
    }
    output_ = std::move(output);
    // A buffer is flushed only once it reaches kWriteBytes, so it can pass that size by up to a
    // block; the extra half leaves room for that.
    buffer_.reserve(kWriteBytes + kWriteBytes / 2);
    buffer_ += Merger::SourceFirstLine(Merger::HeaderInclude(outputs.header));
    auto headerOutput = std::make_unique<PendingOutput>(outputs.header);
    // When the header cannot be begun, headerOutput_ stays null, so Opened and Closed do nothing
    // while the source still streams.
    if (!headerOutput->Begin()) {
        return;
    }
    headerOutput_ = std::move(headerOutput);
    headerBuffer_.reserve(kWriteBytes + kWriteBytes / 2);
    MergedText top;
    // The header's opening text is built from the defines alone, with no files, and copied into
    // the buffer.
    Merger::AppendHeaderText(top, {}, options.defines, options.lineDirectives);
    for (const std::string_view block : top.Blocks()) {
        headerBuffer_ += block;
    }
}

std::unordered_set<const File*> SourceStream::TextsToKeep(
    FileDictionary& files, const std::vector<const File*>& filesWithLinesThatMayMove) {
    std::unordered_set<const File*> keep;
    // filesSeen_ carries over between calls, so each file in the growing list is looked at once.
    for (; filesSeen_ < filesWithLinesThatMayMove.size(); ++filesSeen_) {
        const File& file = *filesWithLinesThatMayMove[filesSeen_];
        keep.insert(&file);
        for (const IncludeRecord& include : file.scan.includes) {
            // Only loaded files named by include lines the moved-include check may flag need their
            // text kept.
            if (!MovedIncludes::MayBreak(file, include) || include.file == nullptr) {
                continue;
            }
            keep.insert(include.file);
            // Named by a later input than the one that loaded it: read once more.
            if (include.file->text.Released()) {
                files.ReadTextAgain(*files.FindIdentity(include.file->identity));
            }
        }
    }
    return keep;
}

void SourceStream::Take(FileDictionary& files,
                        const std::vector<const File*>& filesWithLinesThatMayMove) {
    const std::unordered_set<const File*> keep = TextsToKeep(files, filesWithLinesThatMayMove);
    const std::vector<SourceFile*>& sources = files.GetAllSourceFiles();
    // taken_ likewise resumes where the last call stopped, so each source is added once, in load
    // order.
    for (; taken_ < sources.size(); ++taken_) {
        SourceFile& source = *sources[taken_];
        Add(source, files, true, buffer_, *output_);
        // A source in keep keeps its text; every other source is released once its block is in the
        // buffer.
        if (keep.count(&source) == 0) {
            files.ReleaseText(source);
        }
    }
}

void SourceStream::Opened(const File& file) {
    if (headerOutput_ != nullptr && file.type == HEADER) {
        headerOrder_.Open(static_cast<const HeaderFile&>(file));
    }
}

void SourceStream::Closed(File& file, FileDictionary& files) {
    // A header that Close finds not ready is never added here.
    if (headerOutput_ == nullptr || file.type != HEADER ||
        !headerOrder_.Close(static_cast<const HeaderFile&>(file))) {
        return;
    }
    Add(file, files, false, headerBuffer_, *headerOutput_);
    // The warning on moved include lines reads the text of a file that holds one (the headers
    // such lines name are read again when needed: TextsToKeep).
    if (!MovedIncludes::HoldsLineThatMayBreak(file)) {
        files.ReleaseText(file);
    }
}

void SourceStream::Add(const File& file, const FileDictionary& files, bool isSource,
                       std::string& buffer, PendingOutput& output) {
    // The banner names the file by its path's text form, which most identities are.
    const std::string& shown = files.TextFormOf(file.path, file.identity, pathText_);
    if (isSource) {
        Merger::AppendSourceBlock(buffer, file, lineDirectives_, shown);
    } else {
        Merger::AppendHeaderBlock(buffer, file, lineDirectives_, shown);
    }
    // Appending only past kWriteBytes keeps the writes few; the rest waits for later blocks or for
    // Written.
    if (buffer.size() >= kWriteBytes) {
        output.Append(buffer);
        buffer.clear();
    }
}

PendingOutput& SourceStream::Written() {
    // Flushes the last partial chunk, so the output holds every block that was added.
    output_->Append(buffer_);
    buffer_.clear();
    return *output_;
}

PendingOutput& SourceStream::WrittenHeader() {
    // The same for the header, whose buffer also holds the opening text.
    headerOutput_->Append(headerBuffer_);
    headerBuffer_.clear();
    return *headerOutput_;
}
