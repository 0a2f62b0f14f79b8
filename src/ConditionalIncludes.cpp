/*
 * Picks out the quoted includes of a scanned file that a merge would pull out of a conditional
 * block, and either warns about each on standard error or gives their raw line numbers. Warn and
 * Find share the one test in Named, so the warnings and the list always name the same includes.
 */
#include "ConditionalIncludes.h"

#include <string>

#include "CodeBase.h"
#include "Console.h"
#include "File.h"

namespace {

bool Named(const IncludeRecord& include) {
    const IncludeContext& context = include.context;
    // A conditional depth of 1 inside the include guard means the guard is the only enclosing
    // block, so such an include is not named; one in a nested #if inside the guard is.
    const bool onlyTheGuard = context.inIncludeGuard && context.conditionalDepth == 1;
    // An include left as written, and an inline file's text, stay where they stand.
    const bool staysInPlace = !include.Dropped() || include.action == IncludeAction::INLINED;
    return !include.angle && !staysInPlace && context.inConditional && !onlyTheGuard;
}

}  // namespace

void ConditionalIncludes::Warn(const File& file, const CodeBase& code) {
    for (const IncludeRecord& include : file.scan.includes) {
        if (!Named(include)) {
            continue;
        }
        std::string text = "the merge takes ";
        if (include.file != nullptr) {
            text += include.file->path.ToString();
        } else {
            text += include.name;
        }
        text += " out of the conditional block this include stands in";
        // Only a header gets the --inline hint, with the pattern the code base gives for it.
        if (include.file != nullptr && include.file->type == HEADER) {
            text += "; --inline " + code.PatternFor(*include.file) + " keeps its text inside it";
        }
        Console::Warning(file.path, include.rawLine, text, "--warn-conditional");
    }
}

std::vector<std::size_t> ConditionalIncludes::Find(const File& file) {
    std::vector<std::size_t> found;
    for (const IncludeRecord& include : file.scan.includes) {
        if (Named(include)) {
            found.push_back(include.rawLine);
        }
    }
    return found;
}
