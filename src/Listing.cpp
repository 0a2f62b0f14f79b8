#include "Listing.h"

#include "Console.h"
#include "FileDictionary.h"
#include "Merger.h"

void Listing::Print() {
    Console::Progress("Compiling header file...");
    const std::vector<const HeaderFile*> headers = Merger::OrderHeaders();

    Console::Result("Source files in load order:");
    for (const SourceFile* source : *FileDictionary::GetAllSourceFiles()) {
        Console::Result(source->path.ToString());
    }
    Console::Result("Header files in merge order:");
    for (const HeaderFile* header : headers) {
        Console::Result(header->path.ToString());
    }
}
