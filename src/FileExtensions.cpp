#include "FileExtensions.h"

#include "Console.h"
#include "StringTools.h"

std::unordered_set<std::string> FileExtensions::extensionsHeader;
std::unordered_set<std::string> FileExtensions::extensionsSource;
std::unordered_set<std::string> FileExtensions::extensionsInline;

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

bool FileExtensions::IsInlineExtension(const std::string& extension) {
    return !extensionsInline.empty() &&
           extensionsInline.count(StringTools::ToLower(extension)) != 0;
}

bool FileExtensions::IsHeaderExtension(const std::string& extension) {
    return extensionsHeader.count(StringTools::ToLower(extension)) != 0;
}

bool FileExtensions::IsSourceExtension(const std::string& extension) {
    return extensionsSource.count(StringTools::ToLower(extension)) != 0;
}

void FileExtensions::Clear() {
    extensionsHeader.clear();
    extensionsSource.clear();
    extensionsInline.clear();
}
