#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ArgloomInstance.h"
#include "CommandLineCheck.h"
#include "Options.h"

namespace {

// Reading a command line that names thousands of inputs, as a large merge's does: the check
// and the parser each take the arguments over, as a run hands them on. The copy of the
// arguments each round needs is not timed.
void BM_ReadManyInputs(benchmark::State& state) {
    std::vector<std::string> given = {"-q", "-o", "out/merged", "-i"};
    for (int i = 0; i < state.range(0); ++i) {
        given.push_back("src/part" + std::to_string(i % 64) + "/file_" + std::to_string(i) +
                        ".cpp");
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> arguments = given;
        state.ResumeTiming();
        ArgumentsOrFatal checked = CommandLineCheck::Check(std::move(arguments));
        Options options;
        benchmark::DoNotOptimize(
            Cmdline::ReadOptions(std::move(std::get<std::vector<std::string>>(checked)), options));
        benchmark::DoNotOptimize(options.inputs.size());
    }
}
BENCHMARK(BM_ReadManyInputs)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
