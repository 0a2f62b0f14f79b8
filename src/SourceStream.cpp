#include "SourceStream.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "MergedText.h"
#include "Merger.h"
#include "MovedIncludes.h"

namespace {

// The warning on include lines that the merge moves (given on every run) lexes, after
// loading, each file that holds an include line inside braces or, in a header, after code,
// and the header that line names. Such lines are rare, so those files keep their texts.
bool HoldsLineThatMayMove(const File& file) {
    return std::any_of(
        file.scan.includes.begin(), file.scan.includes.end(),
        [&file](const IncludeRecord& include) { return MovedIncludes::MayBreak(file, include); });
}

}  // namespace

bool SourceStream::Fits(const Options& options) {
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
    if (!output->Begin()) {
        return;
    }
    output_ = std::move(output);
    buffer_.reserve(kWriteBytes + kWriteBytes / 2);
    buffer_ += Merger::SourceFirstLine(Merger::HeaderInclude(outputs.header));
    auto headerOutput = std::make_unique<PendingOutput>(outputs.header);
    if (!headerOutput->Begin()) {
        return;
    }
    headerOutput_ = std::move(headerOutput);
    headerBuffer_.reserve(kWriteBytes + kWriteBytes / 2);
    MergedText top;
    Merger::AppendHeaderText(top, {}, options.defines, options.lineDirectives);
    for (const std::string_view block : top.Blocks()) {
        headerBuffer_ += block;
    }
}

std::unordered_set<const File*> SourceStream::TextsToKeep(FileDictionary& files) {
    std::unordered_set<const File*> keep;
    const std::vector<std::unique_ptr<File>>& all = files.GetAllFiles();
    for (; filesSeen_ < all.size(); ++filesSeen_) {
        const File& file = *all[filesSeen_];
        for (const IncludeRecord& include : file.scan.includes) {
            if (!MovedIncludes::MayBreak(file, include)) {
                continue;
            }
            keep.insert(&file);
            if (include.file != nullptr) {
                keep.insert(include.file);
                // Named by a later input than the one that loaded it: read once more.
                if (include.file->text.Released()) {
                    files.ReadTextAgain(*files.FindIdentity(include.file->identity));
                }
            }
        }
    }
    return keep;
}

void SourceStream::Take(FileDictionary& files) {
    const std::unordered_set<const File*> keep = TextsToKeep(files);
    const std::vector<SourceFile*>& sources = files.GetAllSourceFiles();
    for (; taken_ < sources.size(); ++taken_) {
        SourceFile& source = *sources[taken_];
        Add(source, files, true, buffer_, *output_);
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
    if (headerOutput_ == nullptr || file.type != HEADER ||
        !headerOrder_.Close(static_cast<const HeaderFile&>(file))) {
        return;
    }
    Add(file, files, false, headerBuffer_, *headerOutput_);
    // The warning on moved include lines reads the text of a file that holds one (the headers
    // such lines name are read again when needed: TextsToKeep).
    if (!HoldsLineThatMayMove(file)) {
        files.ReleaseText(file);
    }
}

void SourceStream::Add(const File& file, const FileDictionary& files, bool isSource,
                       std::string& buffer, PendingOutput& output) {
    // The banner names the file by its path's text form, which most identities are.
    const bool ownIdentity = files.IsOwnIdentity(file.path);
    if (!ownIdentity) {
        pathText_ = file.path.ToString();
    }
    const std::string& shown = ownIdentity ? file.identity : pathText_;
    if (isSource) {
        Merger::AppendSourceBlock(buffer, file, lineDirectives_, shown);
    } else {
        Merger::AppendHeaderBlock(buffer, file, lineDirectives_, shown);
    }
    if (buffer.size() >= kWriteBytes) {
        output.Append(buffer);
        buffer.clear();
    }
}

PendingOutput& SourceStream::Written() {
    output_->Append(buffer_);
    buffer_.clear();
    return *output_;
}

PendingOutput& SourceStream::WrittenHeader() {
    headerOutput_->Append(headerBuffer_);
    headerBuffer_.clear();
    return *headerOutput_;
}
