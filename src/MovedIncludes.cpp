#include "MovedIncludes.h"

#include "Console.h"
#include "File.h"

void MovedIncludes::Warn(const File& file) {
    for (std::size_t i = 0; i < file.scan.includes.size(); ++i) {
        const File* included = file.includedFiles[i];
        if (included == nullptr || included->type != HEADER) {
            continue;
        }
        const IncludeRecord& include = file.scan.includes[i];
        const IncludeContext& context = include.context;
        if (context.braceDepth > 0) {
            Console::Warn("Warning! Include inside braces moves out of them! Path: ", file.path,
                          include.rawLine);
        }
        if (file.type == HEADER && context.afterCode) {
            Console::Warn("Warning! Include after code moves above that code! Path: ", file.path,
                          include.rawLine);
        }
        if (context.afterDefine) {
            Console::Warn("Warning! Include after a #define or #undef moves above it! Path: ",
                          file.path, include.rawLine);
        }
    }
}
