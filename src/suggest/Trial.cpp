/*
 * Runs a load and a header ordering with the given options while standard error is set aside, and
 * records how far it got. Of stops at the first failure. A fatal load sets `unknown` and the
 * failure's first line. Failures that end the run leave `reached` at NOT_LOADED with `loaded`
 * still set. An ordering failure, such as a cycle, leaves LOADED with the full text. CycleLines
 * turns that text into include places for the message Failure builds.
 */
#include "suggest/Trial.h"

#include <string_view>
#include <utility>

#include "Merger.h"
#include "suggest/QuietErrors.h"

namespace {

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace

Trial Trial::Of(const Options& options) {
    // Lives until Of returns, so all error output of the loader and merger goes into it and is
    // then dropped.
    const QuietErrors quiet;
    Trial trial;
    Loader loader(options, Waypath::Path::GetCurrentWorkingDirectoryAsString());
    LoadOutcome outcome = loader.Load(options.inputs);
    if (auto* fatal = std::get_if<Fatal>(&outcome)) {
        trial.unknown = loader.Unknown();
        trial.failure = FirstLine(fatal->text);
        return trial;
    }
    trial.loaded = std::move(std::get<LoadResult>(outcome));
    // The load itself succeeded here; `loaded` stays set even when its failures end the run, but
    // `reached` stays NOT_LOADED.
    if (LoadFailuresEndRun(trial.loaded->failures, options.strict)) {
        trial.failure = FirstLine(trial.loaded->failures.front().Lines());
        return trial;
    }
    trial.reached = Reached::LOADED;
    std::vector<const HeaderFile*> order;
    // Only an ordering failure keeps all of its lines, which CycleLines needs.
    if (std::optional<Fatal> fatal = Merger::OrderHeaders(trial.loaded->files, order)) {
        trial.failure = FirstLine(fatal->text);
        trial.failureLines = fatal->text;
        return trial;
    }
    trial.reached = Reached::ORDERED;
    return trial;
}

std::string Trial::CycleLines() const {
    if (!IsCycle() || !loaded) {
        return {};
    }
    static constexpr std::string_view kStep = "Fail! Cycle: ";
    static constexpr std::string_view kIncludes = " includes ";
    std::string lines;
    std::size_t start = 0;
    // Walks failureLines one line at a time; a last line without a newline ends at the end of the
    // text.
    while (start < failureLines.size()) {
        std::size_t end = failureLines.find('\n', start);
        if (end == std::string::npos) {
            end = failureLines.size();
        }
        const std::string line = failureLines.substr(start, end - start);
        start = end + 1;
        const std::size_t joint = line.find(kIncludes);
        if (line.rfind(kStep, 0) != 0 || joint == std::string::npos) {
            continue;
        }
        const std::string from = line.substr(kStep.size(), joint - kStep.size());
        const std::string to = line.substr(joint + kIncludes.size());
        std::string place = from;
        for (const auto& file : loaded->files.GetAllFiles()) {
            if (file->path.ToString() != from) {
                continue;
            }
            for (const IncludeRecord& include : file->scan.includes) {
                if (include.file != nullptr && include.file->path.ToString() == to) {
                    place = from + ":" + std::to_string(include.rawLine);
                    break;
                }
            }
        }
        lines += (lines.empty() ? "" : ", ") + place + " includes " + to;
    }
    return lines;
}

std::string Trial::Failure() const {
    const std::string cycle = CycleLines();
    // Gives the quoted first line, then for a cycle its places in parentheses, e.g. (a.h:7
    // includes b.h, b.h:3 includes a.h).
    return "\"" + failure + "\"" + (cycle.empty() ? "" : " (" + cycle + ")");
}
