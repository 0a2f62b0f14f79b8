#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "LineScanner.h"
#include "OldLinePasses.h"

namespace {

// About `bytes` of header-like code: a guard, includes at the top and in conditionals, blank
// lines, comments, and function bodies with braces, strings and character literals.
std::string GeneratedCode(std::size_t bytes) {
    std::string text =
        "// Generated for the line-scan benchmark.\n#ifndef GEN_H\n#define GEN_H\n\n";
    for (std::size_t unit = 0; text.size() < bytes; ++unit) {
        const std::string n = std::to_string(unit);
        text += "#include \"module/part" + n + ".h\"\n#include <vector>\n\n";
        text += "/* Block comment for unit " + n + ",\n   over two lines. */\n";
        text += "#ifdef FEATURE_" + n + "\n#include \"feature/f" + n + ".h\"\n#endif\n\n";
        text += "namespace unit" + n + " {\n\n";
        text += "static int Compute" + n + "(int value) {\n";
        text += "    // Scale the value; see the notes above.\n";
        text += "    if (value > 0) {\n        return value * " + n + " + '\\n';\n    }\n";
        text += "    const char* label = \"value {" + n + "}\";\n";
        text += "    return static_cast<int>(label[0]) - value;\n}\n\n";
        text += "#define UNIT_" + n + "_MAX(a, b) \\\n    ((a) > (b) ? (a) : (b))\n\n";
        text += "}  // namespace unit" + n + "\n\n";
    }
    text += "#endif\n";
    return text;
}

const std::string& Code() {
    static const std::string code = GeneratedCode(std::size_t{8} << 20);
    return code;
}

void CountBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Code().size()));
}

void BM_OldLinePasses(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(oldpasses::Reduce(Code()));
    }
    CountBytes(state);
}
BENCHMARK(BM_OldLinePasses)->Unit(benchmark::kMillisecond);

void BM_LineScan(benchmark::State& state) {
    const ScanOptions options{static_cast<IncludeMode>(state.range(0)), {}};
    for (auto _ : state) {
        std::string text = Code();
        benchmark::DoNotOptimize(LineScanner::Scan(text, options));
        benchmark::DoNotOptimize(text);
    }
    CountBytes(state);
}
BENCHMARK(BM_LineScan)
    ->Arg(static_cast<int>(IncludeMode::DEFAULT))
    ->Arg(static_cast<int>(IncludeMode::EXACT))
    ->Unit(benchmark::kMillisecond);

// With --warn-conditional and --line-directives, the old way reads the raw text twice more.
void BM_OldLinePassesWarningsDirectives(benchmark::State& state) {
    for (auto _ : state) {
        const oldpasses::Reduced reduced = oldpasses::Reduce(Code());
        benchmark::DoNotOptimize(oldpasses::ConditionalLines(Code()));
        benchmark::DoNotOptimize(oldpasses::Annotate(Code(), reduced.kept, "gen/gen.h"));
    }
    CountBytes(state);
}
BENCHMARK(BM_OldLinePassesWarningsDirectives)->Unit(benchmark::kMillisecond);

void BM_LineScanWarningsDirectives(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = Code();
        const ScanResult result = LineScanner::Scan(text);
        benchmark::DoNotOptimize(LineScanner::ConditionalLines(result));
        benchmark::DoNotOptimize(
            LineScanner::WithLineDirectives(text, result.linePoints, "gen/gen.h"));
    }
    CountBytes(state);
}
BENCHMARK(BM_LineScanWarningsDirectives)->Unit(benchmark::kMillisecond);

}  // namespace
