/*
 * Answers each switch by asking the parsed command line in Cmdline::cmdline whether its long
 * option was given, and reads the --include-dir list and the --depfile and --out values from it.
 * Apply sets the console's quiet mode, hands the include folders to IncludeSearch, and stops the
 * run on a --depfile whose value is not a string.
 */
#include "BuildOptions.h"

#include <vector>

#include "ArgloomInstance.h"
#include "Console.h"
#include "IncludeSearch.h"
#include "Waypath.h"

namespace {

bool IsGiven(const char* key) {
    return Cmdline::cmdline.HasParam(key);
}

}  // namespace

void BuildOptions::Apply() {
    Console::SetQuiet(Quiet());

    if (IsGiven("--include-dir")) {
        std::vector<Waypath::Path> folders;
        // Each list entry becomes a search folder in the order given; without --include-dir the
        // folders of IncludeSearch are left as they are.
        for (const Argl::Value* folder : Cmdline::cmdline["--include-dir"].GetList()) {
            folders.emplace_back(folder->GetString());
        }
        IncludeSearch::SetFolders(std::move(folders));
    }

    // Found out now rather than after the merge, so a bad command line writes nothing.
    if (HasDepFile() && Cmdline::cmdline["--depfile"].GetDataType() != Argl::STRING) {
        Console::FailAndExit("Fail! Option --depfile needs a value!");
    }
}

bool BuildOptions::Quiet() {
    return IsGiven("--quiet");
}

bool BuildOptions::WriteIfChanged() {
    return IsGiven("--write-if-changed");
}

bool BuildOptions::LineDirectives() {
    return IsGiven("--line-directives");
}

bool BuildOptions::WarnConditional() {
    return IsGiven("--warn-conditional");
}

bool BuildOptions::ListOnly() {
    return IsGiven("--list");
}

bool BuildOptions::HasDepFile() {
    return IsGiven("--depfile");
}

std::string BuildOptions::DepFileName() {
    return Cmdline::cmdline["--depfile"].GetString();
}

std::string BuildOptions::OutBase() {
    return Cmdline::cmdline["--out"].GetString();
}
