/*
 * Writes the merged header and source as a pair through PendingOutput. Each Write overload wraps
 * the right preparing step in a lambda: Prepare for bytes held in memory, Finish for bytes
 * streamed while loading. It hands both lambdas to WritePair, which prepares the header, then the
 * source, and commits only after both are ready. A failure becomes a Fatal whose first line names
 * the output and whose second gives the system's reason for the errno. CheckFolder gives the same
 * failure before any loading.
 */
#include "OutputPair.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "Console.h"
#include "PendingOutput.h"

namespace {

Fatal Failure(std::string_view literal, const std::string& name, int error) {
    // The second line is the system's reason for `error`, as Console::ReasonLine words it.
    return Fatal::Line(std::string(literal) + name).AddLine(Console::ReasonLine(error));
}

// Shared with CheckFolder, so a folder found missing early reads the same as when Write meets it.
constexpr std::string_view kUnableToOpen = "Fail! Unable to open ofilestream for ";

Fatal Failure(const PendingOutput::Failure& failure, const std::string& name) {
    // Only the Open step gets the "open" wording; any other step reads as a write failure.
    return Failure(failure.step == PendingOutput::Step::Open
                       ? kUnableToOpen
                       : "Fail! Unable to write ofilestream for ",
                   name, failure.error);
}

// Header first: each output is prepared (by `prepareHeader` and `prepareSource`) after its
// "Writing file: " line, and both are renamed into place only when both are ready.
template <typename PrepareHeader, typename PrepareSource>
std::optional<Fatal> WritePair(PendingOutput& pendingHeader, PrepareHeader prepareHeader,
                               PendingOutput& pendingSource, PrepareSource prepareSource) {
    const std::string& headerName = pendingHeader.Name();
    const std::string& sourceName = pendingSource.Name();

    Console::Progress("Writing file: ", headerName);
    // If the header fails, the source is never prepared. Each temporary already made is removed by
    // its PendingOutput's destructor.
    if (const std::optional<PendingOutput::Failure> failure = prepareHeader()) {
        return Failure(*failure, headerName);
    }
    Console::Progress("Writing file: ", sourceName);
    if (const std::optional<PendingOutput::Failure> failure = prepareSource()) {
        return Failure(*failure, sourceName);
    }

    // Commits run only once both outputs were prepared, header first; a failed header commit
    // leaves the source uncommitted.
    if (const int error = pendingHeader.Commit()) {
        return Failure("Fail! Unable to write ofilestream for ", headerName, error);
    }
    if (const int error = pendingSource.Commit()) {
        return Failure("Fail! Unable to write ofilestream for ", sourceName, error);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fatal> OutputPair::Write(const OutputText& header, const OutputText& source,
                                       bool writeIfChanged) {
    // Both pending outputs are locals, so their temporaries are gone when the call returns.
    PendingOutput pendingHeader(header.name);
    PendingOutput pendingSource(source.name);
    return WritePair(
        pendingHeader, [&] { return pendingHeader.Prepare(header.blocks, writeIfChanged); },
        pendingSource, [&] { return pendingSource.Prepare(source.blocks, writeIfChanged); });
}

std::optional<Fatal> OutputPair::Write(const OutputText& header, PendingOutput& streamedSource,
                                       bool writeIfChanged) {
    PendingOutput pendingHeader(header.name);
    return WritePair(
        pendingHeader, [&] { return pendingHeader.Prepare(header.blocks, writeIfChanged); },
        streamedSource, [&] { return streamedSource.Finish(writeIfChanged); });
}

std::optional<Fatal> OutputPair::Write(PendingOutput& streamedHeader, PendingOutput& streamedSource,
                                       bool writeIfChanged) {
    return WritePair(
        streamedHeader, [&] { return streamedHeader.Finish(writeIfChanged); }, streamedSource,
        [&] { return streamedSource.Finish(writeIfChanged); });
}

std::optional<Fatal> OutputPair::CheckFolder(const std::string& headerName) {
    // "merged.h" gives ".", "/merged.h" gives "/", and "out/merged.h" gives "out".
    const std::size_t slash = headerName.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : headerName.substr(0, slash);
    // Only a folder that is missing, or a file where it should be: a folder without write
    // permission may still hold a link to an output elsewhere, which Write follows.
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder. Its errno, such as ENOENT for
    // a missing folder, becomes the reason line.
    if (::stat(folder.c_str(), &info) != 0) {
        return Failure(kUnableToOpen, headerName, errno);
    }
    // Example: "a/merged.h" where "a" is a regular file reports ENOTDIR.
    if (!S_ISDIR(info.st_mode)) {
        return Failure(kUnableToOpen, headerName, ENOTDIR);
    }
    return std::nullopt;
}
