#pragma once

#include <string>
#include <string_view>
#include <utility>

// A failure after which the run cannot go on: the exact bytes for standard error and the exit
// status. Everything below main hands it back up; only main prints it and ends the process.
struct Fatal {
    // -1, 255 as the shell sees it: the status of every "Fail! " that ends a run.
    static constexpr int kFailStatus = -1;

    int status = kFailStatus;
    std::string text;

    // One "Fail! " line; the line feed is added here.
    static Fatal Line(std::string_view line) {
        Fatal fatal;
        fatal.AddLine(line);
        return fatal;
    }
    // The bytes as they are, with their own status.
    static Fatal Raw(std::string bytes, int exitStatus) {
        Fatal fatal;
        fatal.status = exitStatus;
        fatal.text = std::move(bytes);
        return fatal;
    }

    // Ends the run with its status after the lines already printed, adding none.
    static Fatal Silent() { return Fatal(); }

    Fatal& AddLine(std::string_view line) {
        text.append(line);
        text.push_back('\n');
        return *this;
    }
};
