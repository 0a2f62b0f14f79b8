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
    for (std::size_t i = 0; i < file.scan.includes.size(); ++i) {
        const IncludeRecord& include = file.scan.includes[i];
        const IncludeContext& context = include.context;
        const bool onlyTheGuard = context.inIncludeGuard && context.conditionalDepth == 1;
        // An include left as written, and an inline file's text, stay where they stand.
        const File* included = i < file.includedFiles.size() ? file.includedFiles[i] : nullptr;
        const bool staysInPlace =
            !include.dropped || (included != nullptr && included->type == INLINE);
        if (!include.angle && !staysInPlace && context.inConditional && !onlyTheGuard) {
            found.push_back(include.rawLine);
        }
    }
    return found;
}
