/*
 * Prints what the --list option shows instead of writing the outputs: the source files in load
 * order, then the headers in merge order, then, with --isolate, where each private header goes and
 * each rename. Print first lays out the run's headers through Merger, and stops with that failure
 * if they have no order. With --isolate, it replaces the private part with the order of the
 * isolation plan. PrintIsolation prints that plan's two sections.
 */
#include "Listing.h"

#include <utility>

#include "Console.h"
#include "Isolation.h"
#include "Merger.h"

namespace {

// With --isolate: where each private header went, and each rename, under a heading each.
void PrintIsolation(const IsolationPlan& plan) {
    Console::Result("Private headers placed before their first source:");
    for (const IsolationPlan::SourcePart& part : plan.sources) {
        for (const HeaderFile* header : part.headers) {
            // A header appears once for each source part that places it, paired with that source.
            Console::Result(header->path.ToString() + " before " + part.source->path.ToString());
        }
    }
    Console::Result("File-local names renamed in their source:");
    for (const IsolationPlan::SourcePart& part : plan.sources) {
        for (const IsolationPlan::Rename& rename : part.renames) {
            Console::Result(part.source->path.ToString() + ": " + std::string(rename.name) +
                            " -> " + rename.as);
        }
    }
}

}  // namespace

std::optional<Fatal> Listing::Print(const Options& options, const LoadResult& loaded) {
    Console::Progress("Compiling header file...");
    Merger::HeaderLayout layout;
    // A returned block means the headers cannot be ordered; its description ends the run before
    // anything is printed.
    if (std::optional<Merger::HeaderBlock> block =
            Merger::LayOutRunHeaders(options, loaded, layout)) {
        return Merger::Describe(*block);
    }
    std::optional<IsolationPlan> isolation;
    if (options.isolate) {
        isolation = Isolation::Plan(layout.privatePart, loaded.files);
        // The private headers are then listed in the plan's order, which is the order an isolated
        // merge writes.
        layout.privatePart = isolation->HeaderOrder();
    }
    // With --private-headers, those of the merged source follow those of the merged header.
    std::vector<const HeaderFile*> headers = std::move(layout.publicPart);
    headers.insert(headers.end(), layout.privatePart.begin(), layout.privatePart.end());

    Console::Result("Source files in load order:");
    for (const SourceFile* source : loaded.files.GetAllSourceFiles()) {
        Console::Result(source->path.ToString());
    }
    Console::Result("Header files in merge order:");
    for (const HeaderFile* header : headers) {
        Console::Result(header->path.ToString());
    }
    if (isolation) {
        PrintIsolation(*isolation);
    }
    return std::nullopt;
}
