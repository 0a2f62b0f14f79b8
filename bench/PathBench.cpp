#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>

#include "Waypath.h"

namespace {

const std::string kIncluderText = "/home/user/project/src/net/http/detail/parser.cpp";

void BM_ParsePath(benchmark::State& state) {
    for (auto _ : state) {
        Waypath::Path path(kIncluderText);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_ParsePath);

void BM_TextForm(benchmark::State& state) {
    const Waypath::Path path(kIncluderText);
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.ToString());
    }
}
BENCHMARK(BM_TextForm);

// What resolving one include costs: the includer's directory joined with the quoted text.
void BM_JoinInclude(benchmark::State& state) {
    const Waypath::Path directory = Waypath::Path(kIncluderText).Parent();
    for (auto _ : state) {
        benchmark::DoNotOptimize(directory + "../../core/memory/arena.h");
    }
}
BENCHMARK(BM_JoinInclude);

// The same join as the loader makes it for an include of a file already loaded: the text
// form alone, into a reused string.
void BM_JoinIncludeText(benchmark::State& state) {
    const Waypath::JoinedText directory(Waypath::Path(kIncluderText).Parent());
    std::string text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(directory.Write("../../core/memory/arena.h", text));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_JoinIncludeText);

void BM_HashLookup(benchmark::State& state) {
    std::unordered_set<Waypath::Path, Waypath::PathHasher> paths;
    for (int i = 0; i < 1000; ++i) {
        paths.insert(Waypath::Path("src/module" + std::to_string(i) + "/file.h"));
    }
    const Waypath::Path probe("src/module500/./file.h");
    for (auto _ : state) {
        benchmark::DoNotOptimize(paths.count(probe));
    }
}
BENCHMARK(BM_HashLookup);

}  // namespace
