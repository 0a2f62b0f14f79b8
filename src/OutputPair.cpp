#include "OutputPair.h"

#include <cstring>

#include "Console.h"
#include "PendingOutput.h"

namespace {

Fatal Failure(std::string_view literal, const std::string& name, int error) {
    return Fatal::Line(std::string(literal) + name).AddLine(Console::ReasonLine(error));
}

Fatal Failure(const PendingOutput::Failure& failure, const std::string& name) {
    return Failure(failure.step == PendingOutput::Step::Open
                       ? "Fail! Unable to open ofilestream for "
                       : "Fail! Unable to write ofilestream for ",
                   name, failure.error);
}

// Header first: each output is prepared (`prepareSource` for the source) after its
// "Writing file: " line, and both are renamed into place only when both are ready.
template <typename PrepareSource>
std::optional<Fatal> WritePair(const OutputText& header, PendingOutput& pendingSource,
                               PrepareSource prepareSource, bool writeIfChanged) {
    PendingOutput pendingHeader(header.name);
    const std::string& sourceName = pendingSource.Name();

    Console::Progress("Writing file: ", header.name);
    if (const auto failure = pendingHeader.Prepare(header.blocks, writeIfChanged)) {
        return Failure(*failure, header.name);
    }
    Console::Progress("Writing file: ", sourceName);
    if (const std::optional<PendingOutput::Failure> failure = prepareSource()) {
        return Failure(*failure, sourceName);
    }

    if (const int error = pendingHeader.Commit()) {
        return Failure("Fail! Unable to write ofilestream for ", header.name, error);
    }
    if (const int error = pendingSource.Commit()) {
        return Failure("Fail! Unable to write ofilestream for ", sourceName, error);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fatal> OutputPair::Write(const OutputText& header, const OutputText& source,
                                       bool writeIfChanged) {
    PendingOutput pendingSource(source.name);
    return WritePair(
        header, pendingSource, [&] { return pendingSource.Prepare(source.blocks, writeIfChanged); },
        writeIfChanged);
}

std::optional<Fatal> OutputPair::Write(const OutputText& header, PendingOutput& streamedSource,
                                       bool writeIfChanged) {
    return WritePair(
        header, streamedSource, [&] { return streamedSource.Finish(writeIfChanged); },
        writeIfChanged);
}
