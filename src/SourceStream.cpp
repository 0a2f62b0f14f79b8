#include "SourceStream.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "MergedText.h"
#include "Merger.h"

namespace {

// The warning on include lines that the merge moves (given on every run) lexes, after
// loading, each file that holds an include line inside braces or, in a header, after code,
// and the header that line names. Such lines are rare, so those files keep their texts.
bool MayMove(const File& file, const IncludeRecord& include) {
    return include.context.braceDepth > 0 || (file.type == HEADER && include.context.afterCode);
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
    // In the outputs' folder (as their names give it), on the file system they are written to.
    const std::size_t slash = outputs.header.rfind('/');
    spool_.Open(slash == std::string::npos ? std::string() : outputs.header.substr(0, slash + 1));
    buffer_.reserve(kWriteBytes + kWriteBytes / 2);
    buffer_ += Merger::SourceFirstLine(Merger::HeaderInclude(outputs.header));
}

std::unordered_set<const File*> SourceStream::TextsToKeep(FileDictionary& files) {
    std::unordered_set<const File*> keep;
    const std::vector<std::unique_ptr<File>>& all = files.GetAllFiles();
    for (; filesSeen_ < all.size(); ++filesSeen_) {
        const File& file = *all[filesSeen_];
        for (const IncludeRecord& include : file.scan.includes) {
            if (!MayMove(file, include)) {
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
    if (spool_.On()) {
        const std::vector<HeaderFile*>& headers = files.GetAllHeaderFiles();
        for (; headersTaken_ < headers.size(); ++headersTaken_) {
            HeaderFile& header = *headers[headersTaken_];
            block_.Clear();
            block_.Reserve(Merger::BlockEstimate(header));
            Merger::AppendHeaderBlock(block_, header, lineDirectives_);
            spool_.Add(block_.Blocks());
            if (keep.count(&header) == 0) {
                files.ReleaseText(header);
            }
        }
    }
    const std::vector<SourceFile*>& sources = files.GetAllSourceFiles();
    for (; taken_ < sources.size(); ++taken_) {
        SourceFile& source = *sources[taken_];
        block_.Clear();
        block_.Reserve(Merger::BlockEstimate(source));
        Merger::AppendSourceBlock(block_, source, lineDirectives_);
        for (const std::string_view piece : block_.Blocks()) {
            buffer_ += piece;
        }
        if (keep.count(&source) == 0) {
            files.ReleaseText(source);
        }
        if (buffer_.size() >= kWriteBytes) {
            Flush();
        }
    }
}

HeaderSpool::Output SourceStream::HeaderOutput(std::string name, std::string top,
                                               const std::vector<const HeaderFile*>& order,
                                               const FileDictionary& files) const {
    // The pieces stand in load order.
    const std::vector<HeaderFile*>& headers = files.GetAllHeaderFiles();
    std::unordered_map<const File*, std::size_t> pieceOf(headers.size());
    for (std::size_t piece = 0; piece < headers.size(); ++piece) {
        pieceOf.emplace(headers[piece], piece);
    }
    HeaderSpool::Output output{std::move(name), std::move(top), {}};
    output.pieces.reserve(order.size());
    for (const HeaderFile* header : order) {
        output.pieces.push_back(pieceOf.at(header));
    }
    return output;
}

PendingOutput& SourceStream::Written() {
    Flush();
    return *output_;
}

void SourceStream::Flush() {
    output_->Append(buffer_);
    buffer_.clear();
}
