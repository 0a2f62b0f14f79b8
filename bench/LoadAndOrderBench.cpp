/*
 * Times two steps of a run on a generated include chain: asking whether a path is already loaded,
 * and ordering the loaded headers into merged text. LoadChain writes the chain into a temporary
 * folder and loads it through Loader with quiet options. Each benchmark builds its own chain once,
 * before the timed loop, so only the lookup or the ordering is measured.
 */
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "Console.h"
#include "Loader.h"
#include "Merger.h"
#include "support/ToolRun.h"

namespace {

// Loads a chain of headers in which each includes the next two, so the ordering has to emit
// them in reverse load order.
LoadResult LoadChain(const e2e::TempDir& folder, int count) {
    std::vector<e2e::FixtureFile> files;
    for (int i = 0; i < count; ++i) {
        std::string text;
        // The bound next < count trims the tail: with count 5, header 3 includes only h4 and
        // header 4 includes nothing.
        for (int next = i + 1; next <= i + 2 && next < count; ++next) {
            text += "#include \"h" + std::to_string(next) + ".h\"\n";
        }
        files.push_back(
            {"inc/h" + std::to_string(i) + ".h", text + "int h" + std::to_string(i) + ";\n"});
    }
    e2e::WriteTree(folder.Path(), files);
    Options options;
    options.quiet = true;
    options.headerExtensions = {"h"};
    options.inputs = {folder.Join("inc/h0.h")};
    // Console is silenced as well as options.quiet, so loading thousands of headers prints
    // nothing.
    Console::SetQuiet(true);
    LoadOutcome outcome = Loader(options, folder.Path()).Load(options.inputs);
    // std::get throws std::bad_variant_access if the load gave anything but a LoadResult, which
    // ends the benchmark.
    return std::move(std::get<LoadResult>(outcome));
}

void BM_LoadedFileLookup(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const e2e::TempDir folder;
    const LoadResult loaded = LoadChain(folder, count);
    // The middle header is probed, so the lookup hits neither the first nor the last loaded file.
    const Waypath::Path probe(folder.Join("inc/h" + std::to_string(count / 2) + ".h"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(loaded.files.IsFileAlreadyLoaded(probe));
    }
}
BENCHMARK(BM_LoadedFileLookup)->Range(1 << 10, 1 << 16);

void BM_HeaderOrdering(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const e2e::TempDir folder;
    const LoadResult loaded = LoadChain(folder, count);
    // The ordering announces itself on standard output once per call.
    std::cout.setstate(std::ios::badbit);
    for (auto _ : state) {
        MergedText merged;
        benchmark::DoNotOptimize(Merger::CompileHeaderFile(merged, loaded.files));
    }
    // Clearing the bad bit restores standard output for the library's own report.
    std::cout.clear();
    // With Complexity() below, the library fits the timings against this count to estimate growth.
    state.SetComplexityN(count);
}
BENCHMARK(BM_HeaderOrdering)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace
