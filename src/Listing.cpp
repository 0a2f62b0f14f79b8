#include "Listing.h"

#include <utility>

#include "Console.h"
#include "Merger.h"

std::optional<Fatal> Listing::Print(const Options& options, const LoadResult& loaded) {
    Console::Progress("Compiling header file...");
    Merger::HeaderLayout layout;
    if (std::optional<Merger::HeaderBlock> block =
            Merger::LayOutRunHeaders(options, loaded, layout)) {
        return Merger::Describe(*block);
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
    return std::nullopt;
}
