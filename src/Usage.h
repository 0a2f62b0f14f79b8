#pragma once

#include <optional>
#include <string>
#include <vector>

// The --help and --version answers. They are looked for before the option table is parsed:
// the parser ends a run without --in before the program could read any option.
class Usage {
public:
    // When a whole argument is "--help", "-h" or "--version", prints
    // the help text or the version line for the first of them and gives true; the caller
    // then ends the run with status 0, having loaded and written nothing.
    static bool AnswerInfoRequest(const std::vector<std::string>& arguments);
    // The same search: the bytes for standard output, or nothing when no such argument is
    // there.
    static std::optional<std::string> InfoAnswer(const std::vector<std::string>& arguments);

    static std::string HelpText();
    static std::string VersionLine();
};
