#include "Listing.h"

#include "Console.h"
#include "Merger.h"

std::optional<Fatal> Listing::Print(const LoadResult& loaded) {
    Console::Progress("Compiling header file...");
    std::vector<const HeaderFile*> headers;
    if (std::optional<Fatal> fatal = Merger::OrderHeaders(loaded.files, headers)) {
        return fatal;
    }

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
