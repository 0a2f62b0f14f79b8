// The whole program on a small file tree drawn from the input (see ToolScenario.h).
//
// The run is called in this process: it never ends the process and starts every run from
// empty registries, so one input after another runs at the speed of the program itself. Its
// console lines are caught by swapping the buffers of the standard streams.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "Tool.h"
#include "ToolScenario.h"

namespace {

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "tool fuzzer: %s: %s\n", what.c_str(), std::strerror(errno));
    std::abort();
}

struct Sandbox {
    std::string root;
    std::string work;
    std::string fuzzerFolder;  // the fuzzer's own working directory, for its corpus paths
};

// Made once and never destroyed: the exit handler that removes the folder needs it.
const Sandbox& GetSandbox() {
    static const Sandbox* const sandbox = [] {
        // A memory file system where there is one: every input plants and removes a tree,
        // and a disk file system spends most of the run on that.
        char inMemory[] = "/dev/shm/twofold-fuzz-XXXXXX";
        char onDisk[] = "/tmp/twofold-fuzz-XXXXXX";
        char* pattern = ::mkdtemp(inMemory) != nullptr ? inMemory : onDisk;
        if (pattern == onDisk && ::mkdtemp(onDisk) == nullptr) {
            Die("mkdtemp");
        }
        // Standard error may be a terminal while the run's lines are caught in a string:
        // colour comes only from an argument that asks for it.
        ::setenv("NO_COLOR", "1", 1);
        auto* made = new Sandbox;
        made->root = pattern;
        made->work = fuzzprops::WorkFolderBelow(made->root);
        made->fuzzerFolder = std::filesystem::current_path().string();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(GetSandbox().root, ignored);
        });
        return made;
    }();
    return *sandbox;
}

// A fresh, empty work folder, which is the working directory while the program runs.
void ResetWorkFolder(const Sandbox& sandbox) {
    std::error_code error;
    std::filesystem::remove_all(sandbox.root + "/1", error);
    std::filesystem::create_directories(sandbox.work, error);
    if (error || ::chdir(sandbox.work.c_str()) != 0) {
        Die("cannot enter " + sandbox.work);
    }
}

// Runs the program as main would and records what a shell would see.
fuzzprops::ToolOutcome RunInProcess(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* const previousOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const previousErr = std::cerr.rdbuf(err.rdbuf());
    const std::optional<Fatal> fatal = Tool().Run(args);
    std::cout.rdbuf(previousOut);
    std::cerr.rdbuf(previousErr);

    fuzzprops::ToolOutcome outcome;
    outcome.exited = true;
    outcome.out = out.str();
    outcome.err = err.str();
    outcome.status = 0;
    if (fatal) {
        outcome.err += fatal->text;
        outcome.status = fatal->status & 0xFF;  // as the shell sees the exit status
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Sandbox& sandbox = GetSandbox();
    ResetWorkFolder(sandbox);
    fuzzprops::ToolScenario scenario =
        fuzzprops::ScenarioFromBytes({reinterpret_cast<const char*>(data), size}, sandbox.work);
    fuzzprops::PlantScenario(scenario, sandbox.work);
    // --suggest runs a compiler, and --compiler names any program: an input runs none.
    if (scenario.expandedArgs &&
        std::find(scenario.expandedArgs->begin(), scenario.expandedArgs->end(), "--suggest") !=
            scenario.expandedArgs->end()) {
        return 0;
    }

    const fuzzprops::ToolOutcome outcome = RunInProcess(scenario.args);
    if (::chdir(sandbox.fuzzerFolder.c_str()) != 0) {
        Die("cannot return to " + sandbox.fuzzerFolder);
    }
    // The check reads the written files by absolute path.
    const std::string failure = fuzzprops::CheckToolOutcome(scenario, outcome, sandbox.work);
    if (!failure.empty()) {
        std::fprintf(stderr, "property broken: %s\n--- arguments:", failure.c_str());
        for (const std::string& arg : scenario.args) {
            std::fprintf(stderr, " [%s]", arg.c_str());
        }
        std::fprintf(stderr, "\n--- stdout:\n%s\n--- stderr:\n%s\n", outcome.out.c_str(),
                     outcome.err.c_str());
        std::abort();
    }
    return 0;
}
