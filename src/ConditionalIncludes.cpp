#include "ConditionalIncludes.h"

#include "Console.h"
#include "File.h"

void ConditionalIncludes::Warn(const File& file) {
    for (const std::size_t line : Find(file)) {
        Console::Warn("Warning! Quoted include inside a conditional block! Path: ", file.path,
                      line);
    }
}

std::vector<std::size_t> ConditionalIncludes::Find(const File& file) {
    std::vector<std::size_t> found;
    for (const IncludeRecord& include : file.scan.includes) {
        const IncludeContext& context = include.context;
        const bool onlyTheGuard = context.inIncludeGuard && context.conditionalDepth == 1;
        // An include left as written, and an inline file's text, stay where they stand.
        const bool staysInPlace = !include.Dropped() || include.action == IncludeAction::INLINED;
        if (!include.angle && !staysInPlace && context.inConditional && !onlyTheGuard) {
            found.push_back(include.rawLine);
        }
    }
    return found;
}
