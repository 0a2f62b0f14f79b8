#include "FileDictionary.h"

#include <algorithm>
#include <fstream>

#include "Console.h"
#include "FileExtensions.h"
#include "FileParser.h"

std::vector<std::unique_ptr<File>> FileDictionary::files;
std::vector<HeaderFile*> FileDictionary::headerFiles;
std::vector<SourceFile*> FileDictionary::sourceFiles;

namespace {

enum class ReadResult { OK, CANNOT_OPEN, CANNOT_READ };

// Reads the whole file; a last line without a line feed gets one, like a line-by-line read.
ReadResult ReadText(const std::string& fileName, std::string& text) {
    std::ifstream stream(fileName, std::ios::binary);
    if (!stream.good()) {
        return ReadResult::CANNOT_OPEN;
    }
    constexpr std::size_t kChunk = 1 << 16;
    char buffer[kChunk];
    while (stream.read(buffer, kChunk) || stream.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(stream.gcount()));
    }
    // End of file sets eof and fail; a failing read (a directory, an I/O error) sets bad.
    if (stream.bad()) {
        text.clear();
        return ReadResult::CANNOT_READ;
    }
    if (!text.empty() && text.back() != '\n') {
        text.push_back('\n');
    }
    return ReadResult::OK;
}

}  // namespace

void FileDictionary::ReadFile(const Waypath::Path& path) {
    if (IsFileAlreadyLoaded(path)) {
        Console::FailAndExit("Fail! File already loaded! Path: ", path);
    }
    Console::Progress("Reading file: ", path);

    const std::string extension = path.GetExtension();
    File* file = nullptr;
    if (FileExtensions::IsHeaderExtension(extension)) {
        auto* header = new HeaderFile(path);
        files.emplace_back(header);
        headerFiles.push_back(header);
        file = header;
    } else if (FileExtensions::IsSourceExtension(extension)) {
        auto* source = new SourceFile(path);
        files.emplace_back(source);
        sourceFiles.push_back(source);
        file = source;
    } else {
        Console::FailAndExit("Fail! File extension unknown #1! Path: ", path);
    }

    std::string text;
    switch (ReadText(path.ToString(), text)) {
        case ReadResult::CANNOT_OPEN:
            Console::Fail("Fail! Unable to open ifilestream! Path: ", path);
            return;
        case ReadResult::CANNOT_READ:
            Console::Fail("Fail! Unable to read ifilestream! Path: ", path);
            return;
        case ReadResult::OK:
            break;
    }
    file->rawContent = text;
    file->content = std::move(text);
    FileParser::Parse(file);
}

bool FileDictionary::IsFileAlreadyLoaded(const Waypath::Path& path) {
    return std::any_of(files.begin(), files.end(), [&path](const std::unique_ptr<File>& file) {
        return file->path.ToString() == path.ToString();
    });
}

const std::vector<std::unique_ptr<File>>* FileDictionary::GetAllFiles() {
    return &files;
}

const std::vector<HeaderFile*>* FileDictionary::GetAllHeaderFiles() {
    return &headerFiles;
}

const std::vector<SourceFile*>* FileDictionary::GetAllSourceFiles() {
    return &sourceFiles;
}

void FileDictionary::Free() {
    headerFiles.clear();
    sourceFiles.clear();
    files.clear();
}
