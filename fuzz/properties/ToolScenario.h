#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Options.h"

namespace fuzzprops {

// A small file tree and a command line for one run of the whole program, drawn from fuzz
// input. The input is cut at NUL bytes into records: the first holds the arguments, one per
// line; each further record (at most kMaxFiles) is a file, its name on the first line and its
// bytes after it. A name ending in "/" makes a folder. Two NUL bytes in a row stand for one NUL
// byte inside a record.
//
// Every run happens in a work folder kSandboxDepth levels below a private root, and the texts
// are tamed so that nothing the run reads or writes lies outside that root: a leading "/" of
// an argument (also after joined "-I" or "@"), of a quoted text or of an angle-bracket name is
// moved below the work folder, and no line or argument climbs by ".." more than kMaxClimb
// times. A response file that the arguments name is tamed the same way when it is planted,
// and the arguments it gives hold no line feed.
// A quiet option is dropped: the check reads the output names from the progress lines.
struct ToolScenario {
    std::vector<std::string> args;  // without the program name
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> folders;

    // Filled when planted: the arguments after response files were expanded (nothing when a
    // response file cannot be read or nests too deeply), the options they give (nothing when
    // the command line is refused) and the text of the --prepend file as it was planted.
    std::optional<std::vector<std::string>> expandedArgs;
    std::optional<Options> options;
    std::optional<std::string> prependText;
};

constexpr std::size_t kMaxFiles = 8;
// A search folder and the include found in it may each climb kMaxClimb times, so the work
// folder lies deep enough that both together stay below the root.
constexpr int kMaxClimb = 4;
constexpr int kSandboxDepth = 2 * kMaxClimb;

// The work folder below a private root.
std::string WorkFolderBelow(const std::string& root);

ToolScenario ScenarioFromBytes(std::string_view input, const std::string& workFolder);

// Creates the folders and files below the work folder, which must exist. A name that the file
// system refuses (too long, or a file in the way of a folder) is skipped. Then expands the
// response files as the run will, rewriting any whose arguments would leave the sandbox or
// make the run quiet, and reads the command line into the scenario's options.
void PlantScenario(ToolScenario& scenario, const std::string& workFolder);

// How one run ended and what it printed.
struct ToolOutcome {
    bool exited = false;  // by exit or a return from main, with `status`
    int status = -1;
    int signal = 0;
    bool timedOut = false;
    std::string out;
    std::string err;
};

// A run must end in status 0 with both merged files written (the --prepend text first, then
// the header's "#pragma once" and its defines, or the source's include of the header), each
// file it read merged under its banner unless it is an inline file, no file read that a
// --keep pattern leaves as it is (inputs aside), and nothing on standard error but the
// failures a run survives (none under --strict) and warnings (or with the help, the version
// or a listing that it was asked for); or in status 255 with a last line on standard error
// that begins "Fail! " (or an unknown option's hint after its line), where the lines of an
// include circle chain from the named file back to it; or, for a command line the parser
// refuses, in status 14 or 15 with its "Fatal error: " line and nothing else. Standard error
// holds colour only when --color always was given, and is checked without it. Empty when the
// outcome is one of these, else what is wrong.
std::string CheckToolOutcome(const ToolScenario& scenario, const ToolOutcome& outcome,
                             const std::string& workFolder);

}  // namespace fuzzprops
