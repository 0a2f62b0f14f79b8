#include "SourceStream.h"

#include <string_view>

#include "MergedText.h"
#include "Merger.h"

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
}

void SourceStream::Take(FileDictionary& files) {
    const std::vector<SourceFile*>& sources = files.GetAllSourceFiles();
    for (; taken_ < sources.size(); ++taken_) {
        SourceFile& source = *sources[taken_];
        MergedText block;
        Merger::AppendSourceBlock(block, source, lineDirectives_);
        for (const std::string_view piece : block.TakeBlocks(std::string()).blocks) {
            buffer_ += piece;
        }
        files.ReleaseText(source);
        if (buffer_.size() >= kWriteBytes) {
            Flush();
        }
    }
}

PendingOutput& SourceStream::Written() {
    Flush();
    return *output_;
}

void SourceStream::Flush() {
    output_->Append(buffer_);
    buffer_.clear();
}
