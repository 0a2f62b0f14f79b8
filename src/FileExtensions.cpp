/*
 * Registers the extensions of the three file kinds, printing a progress line for each, and answers
 * whether an extension is of a given kind. Registering and lookup both go through
 * StringTools::ToLower, so ".H" matches a registered ".h".
 */
#include "FileExtensions.h"

#include "Console.h"
#include "StringTools.h"

void FileExtensions::AddHeaderExtension(const std::string& extension) {
    Console::Progress("Registered header extension: ", extension);
    extensionsHeader.insert(StringTools::ToLower(extension));
}

void FileExtensions::AddSourceExtension(const std::string& extension) {
    Console::Progress("Registered source extension: ", extension);
    extensionsSource.insert(StringTools::ToLower(extension));
}

void FileExtensions::AddInlineExtension(const std::string& extension) {
    Console::Progress("Registered inline extension: ", extension);
    extensionsInline.insert(StringTools::ToLower(extension));
}

bool FileExtensions::IsInlineExtension(const std::string& extension) const {
    // When no inline extension is registered, the extension is neither lowered nor looked up.
    return !extensionsInline.empty() &&
           extensionsInline.count(StringTools::ToLower(extension)) != 0;
}

bool FileExtensions::IsHeaderExtension(const std::string& extension) const {
    return extensionsHeader.count(StringTools::ToLower(extension)) != 0;
}

bool FileExtensions::IsSourceExtension(const std::string& extension) const {
    return extensionsSource.count(StringTools::ToLower(extension)) != 0;
}
