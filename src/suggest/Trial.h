#pragma once

#include <optional>
#include <string>

#include "LoadResult.h"
#include "Loader.h"
#include "Options.h"

// How far a load with some options gets: loaded, and its headers put in order.
struct Trial {
    enum class Reached { NOT_LOADED, LOADED, ORDERED };
    Reached reached = Reached::NOT_LOADED;
    std::optional<LoadResult> loaded;
    std::optional<Loader::UnknownFile> unknown;
    // The first line of the failure that ended it, and all of its lines.
    std::string failure;
    std::string failureLines;

    // Loads and orders with the options in this process, standard error set aside: its
    // failure lines are the trial's, not the user's.
    static Trial Of(const Options& options);

    bool IsCycle() const { return failure.rfind("Fail! Header include cycle!", 0) == 0; }
    // A cycle's include lines, "F:L includes G" joined by ", "; empty for another failure.
    std::string CycleLines() const;
    // The first failure line, and the cycle's include lines when there is one.
    std::string Failure() const;
};
