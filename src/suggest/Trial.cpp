#include "suggest/Trial.h"

#include <utility>

#include "Merger.h"
#include "suggest/QuietErrors.h"

namespace {

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace

Trial Trial::Of(const Options& options) {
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
    if (LoadFailuresEndRun(trial.loaded->failures, options.strict)) {
        trial.failure = FirstLine(trial.loaded->failures.front().Lines());
        return trial;
    }
    trial.reached = Reached::LOADED;
    std::vector<const HeaderFile*> order;
    if (std::optional<Fatal> fatal = Merger::OrderHeaders(trial.loaded->files, order)) {
        trial.failure = FirstLine(fatal->text);
        return trial;
    }
    trial.reached = Reached::ORDERED;
    return trial;
}
