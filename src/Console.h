#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Fatal.h"

namespace Waypath {
class Path;
}

// When standard error gets colour: on a terminal (unless NO_COLOR is set and not empty),
// always, or never.
enum class ColorChoice { Auto, Always, Never };

// Every console line of the tool goes through here: a literal, then a path's text form or a
// file name, then a line feed, flushed at once. Failure lines go to standard error.
class Console {
public:
    // Forgets what the last run in this process left: quiet, colour and a failed write.
    static void BeginRun();
    static void SetColor(ColorChoice choice);

    // Quiet drops the progress lines; results, warnings and failures still appear.
    static void SetQuiet(bool quiet);
    // Whether progress lines are dropped, so that a caller can skip the work of naming one.
    static bool Quiet() { return quiet; }

    static void Progress(std::string_view literal);
    static void Progress(std::string_view literal, const std::string& name);
    static void Progress(std::string_view literal, const Waypath::Path& path);

    // A line that is the result the user asked for (a listing), printed even when quiet.
    static void Result(std::string_view text);
    // Writes a whole block of text as it is, with no line feed added.
    static void ResultBlock(std::string_view text);

    // A warning on standard error in the form compilers write, which editors and build logs
    // pick up: "WHERE: warning: TEXT [FLAG]", without " [FLAG]" when the flag is empty.
    static void Warning(std::string_view where, std::string_view text, std::string_view flag);
    // WHERE is the path, a colon and the line number.
    static void Warning(const Waypath::Path& path, std::size_t line, std::string_view text,
                        std::string_view flag);

    static void Fail(std::string_view literal, const Waypath::Path& path);
    // The literal, the first path, the joining literal and the second path.
    static void Fail(std::string_view literal, const Waypath::Path& from, std::string_view joint,
                     const Waypath::Path& to);

    // A failure line after which the run goes on.
    static void Fail(std::string_view literal, const std::string& name);
    // Failure lines made elsewhere, each ending with its line feed.
    static void FailLines(std::string_view lines);
    // "Fail! Reason: " and the system's text for the error number, after the failure it
    // explains.
    static void FailReason(int error);
    static std::string ReasonLine(int error);

    // Flushes standard output and gives the error number of the first write to it that
    // failed (a full disk, a closed descriptor), or 0.
    static int OutputError();
    // The failure for such a write, after everything else was printed.
    static Fatal OutputFailure(int error);

    // The lines of a failure that ends the run, as they are.
    static void PrintFatal(const Fatal& fatal);

    // The text with the prefix of each line that has one ("Fail!", "Fatal error:", a
    // warning's) in colour: the one place that knows the prefixes and their colours.
    static std::string Painted(std::string_view text);

private:
    static void NoteOutputFailure();
    // Text for standard error, painted when colour is on.
    static void WriteError(std::string_view text);

    static bool quiet;
    static bool color;
    static int outputError;
};
