#include "MovedIncludes.h"

#include "Console.h"
#include "File.h"

void MovedIncludes::Warn(const File& file) {
    for (const IncludeRecord& include : file.scan.includes) {
        if (include.action != IncludeAction::FOLLOWED || include.file == nullptr ||
            include.file->type != HEADER) {
            continue;
        }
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
