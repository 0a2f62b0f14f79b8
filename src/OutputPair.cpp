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

}  // namespace

std::optional<Fatal> OutputPair::Write(const OutputText& header, const OutputText& source,
                                       bool writeIfChanged) {
    PendingOutput pendingHeader(header.name);
    PendingOutput pendingSource(source.name);

    Console::Progress("Writing file: ", header.name);
    if (const auto failure = pendingHeader.Prepare(header.blocks, writeIfChanged)) {
        return Failure(*failure, header.name);
    }
    Console::Progress("Writing file: ", source.name);
    if (const auto failure = pendingSource.Prepare(source.blocks, writeIfChanged)) {
        return Failure(*failure, source.name);
    }

    if (const int error = pendingHeader.Commit()) {
        return Failure("Fail! Unable to write ofilestream for ", header.name, error);
    }
    if (const int error = pendingSource.Commit()) {
        return Failure("Fail! Unable to write ofilestream for ", source.name, error);
    }
    return std::nullopt;
}
