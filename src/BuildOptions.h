#pragma once

#include <string>

// The opt-in switches of a run, read from the parsed command line. Without any of them the
// tool behaves exactly as it always has.
class BuildOptions {
public:
    // Puts in place what must hold before the first file is loaded (a quiet console, the
    // include search folders) and ends the run at once on a --depfile without a value.
    static void Apply();

    static bool Quiet();
    static bool WriteIfChanged();
    static bool LineDirectives();
    static bool WarnConditional();
    static bool ListOnly();

    static bool HasDepFile();
    // Only after Apply and only when HasDepFile: the dependency file's name.
    static std::string DepFileName();
    // Only once the merged files are written: the --out base name.
    static std::string OutBase();
};
