/*
 * Builds the text that reports a file the run could not open or read, and decides whether such
 * failures end the run. Lines picks the first line by the kind of file, then adds the path, the
 * system's reason and, for an include, where it was included. EndOfRun wraps those lines in a
 * Fatal with the failing status.
 */
#include "ReadFailure.h"

#include <algorithm>

#include "Console.h"
#include "File.h"

std::string ReadFailure::Lines() const {
    std::string lines;
    switch (kind) {
        case Kind::INPUT:
        case Kind::INCLUDE:
            // Only inputs and includes word an open failure differently from a read failure of an
            // opened file.
            lines = cannotOpen ? "Fail! Unable to open ifilestream! Path: "
                               : "Fail! Unable to read ifilestream! Path: ";
            break;
        case Kind::PREPEND:
            lines = "Fail! Unable to read prepend file: ";
            break;
        case Kind::RESPONSE_FILE:
            lines = "Fail! Unable to read response file: ";
            break;
    }
    lines += path;
    lines += '\n';
    lines += Console::ReasonLine(error);
    lines += '\n';
    // Only an include failure names its includer, which is read here, so a failure of that kind
    // needs includer set.
    if (kind == Kind::INCLUDE) {
        // The including file as its "Reading file: " line shows it.
        lines += "Fail! Included from: " + includer->path.ToString() + ':' +
                 std::to_string(includeLine) + '\n';
    }
    return lines;
}

Fatal ReadFailure::EndOfRun() const {
    return Fatal::Raw(Lines(), Fatal::kFailStatus);
}

bool LoadFailuresEndRun(const std::vector<ReadFailure>& failures, bool strict) {
    // In a strict run any failure ends it; otherwise only an input does, or an include that --in
    // also names. For example, one failed include with namedInput false gives true when strict and
    // false otherwise.
    return strict ? !failures.empty()
                  : std::any_of(failures.begin(), failures.end(), [](const ReadFailure& failure) {
                        return failure.kind == ReadFailure::Kind::INPUT || failure.namedInput;
                    });
}
