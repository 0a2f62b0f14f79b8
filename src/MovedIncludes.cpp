#include "MovedIncludes.h"

#include "Console.h"
#include "File.h"

void MovedIncludes::Warn(const File& file) {
    for (std::size_t i = 0; i < file.scan.includes.size(); ++i) {
        for (const std::string_view warning : Moves(file, i)) {
            Console::Warn(warning, file.path, file.scan.includes[i].rawLine);
        }
    }
}

std::vector<std::string_view> MovedIncludes::Moves(const File& file, std::size_t index) {
    std::vector<std::string_view> moves;
    const IncludeRecord& include = file.scan.includes[index];
    if (include.action != IncludeAction::FOLLOWED || include.file == nullptr ||
        include.file->type != HEADER) {
        return moves;
    }
    const IncludeContext& context = include.context;
    if (context.braceDepth > 0) {
        moves.emplace_back("Warning! Include inside braces moves out of them! Path: ");
    }
    if (file.type == HEADER && context.afterCode) {
        moves.emplace_back("Warning! Include after code moves above that code! Path: ");
    }
    if (context.afterDefine) {
        moves.emplace_back("Warning! Include after a #define or #undef moves above it! Path: ");
    }
    return moves;
}
