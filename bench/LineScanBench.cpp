#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "LineScanner.h"
#include "support/OldLinePasses.h"
#include "support/ScanSupport.h"

namespace {

// The old passes reduce in place, so each of their runs copies the text into a buffer kept
// from the run before; fresh memory for every run would measure the page faults instead. The
// scan leaves the text as it is.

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

// A typical file (32 KiB) and a large one (8 MiB), whose copies no longer fit in the caches.
constexpr std::size_t kSmall = std::size_t{32} << 10;
constexpr std::size_t kLarge = std::size_t{8} << 20;

const std::string& Code(std::size_t bytes) {
    static const std::string small = GeneratedCode(kSmall);
    static const std::string large = GeneratedCode(kLarge);
    return bytes == kSmall ? small : large;
}

void CountBytes(benchmark::State& state, const std::string& code) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(code.size()));
}

void BM_OldLinePasses(benchmark::State& state) {
    const std::string& code = Code(static_cast<std::size_t>(state.range(0)));
    std::string text;
    for (auto _ : state) {
        text.assign(code);
        benchmark::DoNotOptimize(oldpasses::ReduceInPlace(text));
    }
    CountBytes(state, code);
}
BENCHMARK(BM_OldLinePasses)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

// The third argument: 1 for the leading contexts every default run asks for (this code has
// includes all the way down, so they cost what the whole lexing costs: the worst case).
void BM_LineScan(benchmark::State& state) {
    const std::string& code = Code(static_cast<std::size_t>(state.range(0)));
    const ScanOptions options{static_cast<IncludeMode>(state.range(1)), false, false,
                              state.range(2) != 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(LineScanner::Scan(code, options));
    }
    CountBytes(state, code);
}
constexpr int kDefaultMode = static_cast<int>(IncludeMode::DEFAULT);
constexpr int kExactMode = static_cast<int>(IncludeMode::EXACT);
BENCHMARK(BM_LineScan)
    ->Args({kSmall, kDefaultMode, 0})
    ->Args({kSmall, kDefaultMode, 1})
    ->Args({kSmall, kExactMode, 0})
    ->Args({kLarge, kDefaultMode, 0})
    ->Args({kLarge, kDefaultMode, 1})
    ->Args({kLarge, kExactMode, 0})
    ->Unit(benchmark::kMicrosecond);

// With --warn-conditional and --line-directives, the old way reads the raw text twice more.
void BM_OldLinePassesWarningsDirectives(benchmark::State& state) {
    const std::string& code = Code(static_cast<std::size_t>(state.range(0)));
    std::string text;
    for (auto _ : state) {
        text.assign(code);
        benchmark::DoNotOptimize(oldpasses::ReduceInPlace(text));
        benchmark::DoNotOptimize(oldpasses::ConditionalLines(code));
        benchmark::DoNotOptimize(oldpasses::Annotate(code, text, "gen/gen.h"));
    }
    CountBytes(state, code);
}
BENCHMARK(BM_OldLinePassesWarningsDirectives)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMicrosecond);

void BM_LineScanWarningsDirectives(benchmark::State& state) {
    const std::string& code = Code(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const ScanResult result = scansupport::ScanAndSettle(code);
        benchmark::DoNotOptimize(scansupport::ConditionalLines(result));
        benchmark::DoNotOptimize(scansupport::WithLineDirectives(
            LineScanner::KeptText(code, result), result.linePoints, "gen/gen.h"));
    }
    CountBytes(state, code);
}
BENCHMARK(BM_LineScanWarningsDirectives)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

}  // namespace
