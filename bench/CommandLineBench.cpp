#include <benchmark/benchmark.h>

#include <string>
#include <variant>
#include <vector>

#include "ArgloomInstance.h"
#include "CommandLineCheck.h"
#include "Options.h"

namespace {

// Reading a command line that names thousands of inputs, as a large merge's does: every
// input passes through the argument parser's values.
void BM_ReadManyInputs(benchmark::State& state) {
    std::vector<std::string> given = {"-q", "-o", "out/merged", "-i"};
    for (int i = 0; i < state.range(0); ++i) {
        given.push_back("src/part" + std::to_string(i % 64) + "/file_" + std::to_string(i) +
                        ".cpp");
    }
    const ArgumentsOrFatal checked = CommandLineCheck::Check(given);
    const std::vector<std::string>& arguments = std::get<std::vector<std::string>>(checked);
    for (auto _ : state) {
        Options options;
        benchmark::DoNotOptimize(Cmdline::ReadOptions(arguments, options));
        benchmark::DoNotOptimize(options.inputs.size());
    }
}
BENCHMARK(BM_ReadManyInputs)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
