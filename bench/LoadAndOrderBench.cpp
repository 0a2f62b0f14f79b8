#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>

#include "FileDictionary.h"
#include "HeaderFile.h"
#include "Merger.h"

namespace {

// Fills the dictionary with a chain of headers in which each includes the next two, so the
// ordering has to emit them in reverse load order.
void LoadChain(int count) {
    FileDictionary::Free();
    for (int i = 0; i < count; ++i) {
        auto* header = new HeaderFile(Waypath::Path("inc/h" + std::to_string(i) + ".h"));
        header->text = FileText::FromString("int h" + std::to_string(i) + ";\n");
        header->scan = LineScanner::Scan(header->text.View());
        FileDictionary::files.emplace_back(header);
        FileDictionary::headerFiles.push_back(header);
        header->identity = FileDictionary::IdentityOf(header->path);
        FileDictionary::filesByPath.Insert(header);
    }
    const std::vector<HeaderFile*>& headers = FileDictionary::headerFiles;
    for (int i = 0; i < count; ++i) {
        for (int next = i + 1; next <= i + 2 && next < count; ++next) {
            headers[i]->includes.push_back(headers[next]);
        }
    }
}

void BM_LoadedFileLookup(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LoadChain(count);
    const Waypath::Path probe("inc/h" + std::to_string(count / 2) + ".h");
    for (auto _ : state) {
        benchmark::DoNotOptimize(FileDictionary::IsFileAlreadyLoaded(probe));
    }
    FileDictionary::Free();
}
BENCHMARK(BM_LoadedFileLookup)->Range(1 << 10, 1 << 16);

void BM_HeaderOrdering(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LoadChain(count);
    // The ordering announces itself on standard output once per call.
    std::cout.setstate(std::ios::badbit);
    for (auto _ : state) {
        MergedText merged;
        benchmark::DoNotOptimize(Merger::CompileHeaderFile(merged));
    }
    std::cout.clear();
    state.SetComplexityN(count);
    FileDictionary::Free();
}
BENCHMARK(BM_HeaderOrdering)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace
