// Every seed and every saved finding of a fuzz target, through the same property check that
// the target runs. A finding is kept in fuzz/regressions/<target>/ once its fault is fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ArgsProperties.h"
#include "InlineProperties.h"
#include "LineProperties.h"
#include "PathProperties.h"
#include "ScannerProperties.h"
#include "ToolScenario.h"
#include "support/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// The saved inputs of one target, seeds first, each folder in name order.
std::vector<fs::path> SavedInputs(const std::string& target) {
    std::vector<fs::path> inputs;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(TWOFOLD_FUZZ_DIR) / kind / target;
        std::vector<fs::path> found;
        if (fs::is_directory(folder)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                if (entry.is_regular_file()) {
                    found.push_back(entry.path());
                }
            }
        }
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    return inputs;
}

std::string BytesOf(const fs::path& file) {
    const auto bytes = e2e::ReadBytes(file.string());
    if (!bytes) {
        ADD_FAILURE() << "cannot read " << file;
        return std::string();
    }
    return *bytes;
}

template <typename Check>
void ReplayThrough(const std::string& target, Check check) {
    const std::vector<fs::path> inputs = SavedInputs(target);
    ASSERT_FALSE(inputs.empty()) << "no saved inputs for " << target;
    for (const fs::path& input : inputs) {
        EXPECT_EQ(check(BytesOf(input)), "") << "input " << input;
    }
}

TEST(FuzzReplay, PathProperties) {
    ReplayThrough("paths", fuzzprops::CheckPathProperties);
}

TEST(FuzzReplay, ArgumentProperties) {
    ReplayThrough("args", fuzzprops::CheckArgsProperties);
}

TEST(FuzzReplay, LinePassProperties) {
    ReplayThrough("lines", fuzzprops::CheckLineProperties);
}

TEST(FuzzReplay, LineScannerMatchesOldPasses) {
    ReplayThrough("lines", fuzzprops::CheckScannerMatchesOldPasses);
}

TEST(FuzzReplay, ExactIncludesStayOutOfCommentsAndStrings) {
    ReplayThrough("lines", fuzzprops::CheckExactIncludes);
}

// The fuzz target calls the run in its own process; here the built binary runs in the same
// sandbox layout.
TEST(FuzzReplay, WholeProgramOutcomes) {
    ReplayThrough("tool", [](const std::string& bytes) {
        const e2e::TempDir root;
        const std::string work = fuzzprops::WorkFolderBelow(root.Path());
        fs::create_directories(work);
        fuzzprops::ToolScenario scenario = fuzzprops::ScenarioFromBytes(bytes, work);
        fuzzprops::PlantScenario(scenario, work);
        const e2e::RunResult run = e2e::RunProgram(TWOFOLD_BINARY, scenario.args, work);

        fuzzprops::ToolOutcome outcome;
        outcome.exited = run.exited;
        outcome.status = run.status;
        outcome.signal = run.signal;
        outcome.timedOut = run.timedOut;
        outcome.out = run.out;
        outcome.err = run.err;
        return fuzzprops::CheckToolOutcome(scenario, outcome, work);
    });
}

TEST(FuzzReplay, InlineExpansionEndsAndIsSound) {
    ReplayThrough("inline", [](const std::string& bytes) {
        const e2e::TempDir root;
        return fuzzprops::CheckInlineExpansion(bytes, root.Path() + "/tree");
    });
}

}  // namespace
