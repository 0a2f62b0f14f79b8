#include "FileDictionary.h"

#include <fstream>

#include "Console.h"
#include "FileExtensions.h"
#include "FileParser.h"
#include "HeapPages.h"

std::vector<std::unique_ptr<File>> FileDictionary::files;
std::vector<HeaderFile*> FileDictionary::headerFiles;
std::vector<SourceFile*> FileDictionary::sourceFiles;
std::unordered_map<std::string, File*> FileDictionary::filesByPath;

namespace {

enum class ReadResult { OK, CANNOT_OPEN, CANNOT_READ };

// Reads the whole file; a last line without a line feed gets one, like a line-by-line read.
ReadResult ReadText(const std::string& fileName, std::string& text) {
    // The system would read the name only up to a NUL byte and open another file.
    if (fileName.find('\0') != std::string::npos) {
        return ReadResult::CANNOT_OPEN;
    }
    // Unbuffered, so that reads go straight into the chunk: a stream buffer of its own for
    // every file would be allocated and copied through for nothing.
    std::ifstream stream;
    stream.rdbuf()->pubsetbuf(nullptr, 0);
    stream.open(fileName, std::ios::binary);
    if (!stream.good()) {
        return ReadResult::CANNOT_OPEN;
    }
    // Most files fit in the first chunk, so the text is allocated once at its exact size.
    // Loading does not recurse, so the chunk can live on the stack.
    constexpr std::streamsize kChunkSize = 1 << 16;
    char chunk[kChunkSize];
    while (stream.read(chunk, kChunkSize) || stream.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(stream.gcount()));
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

std::optional<Fatal> FileDictionary::ReadFile(const Waypath::Path& path) {
    File* file = nullptr;
    if (std::optional<Fatal> fatal = LoadRecord(path, file)) {
        return fatal;
    }
    return file == nullptr ? std::nullopt : FileParser::Parse(file);
}

std::optional<Fatal> FileDictionary::LoadRecord(const Waypath::Path& path, File*& loaded) {
    loaded = nullptr;
    std::string pathText = path.ToString();
    if (filesByPath.count(pathText) != 0) {
        return Fatal::Line("Fail! File already loaded! Path: " + pathText);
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
        return Fatal::Line("Fail! File extension unknown #1! Path: " + pathText);
    }
    filesByPath.emplace(pathText, file);

    HeapPages::AdviseNewSteps();
    std::string text;
    switch (ReadText(pathText, text)) {
        case ReadResult::CANNOT_OPEN:
            Console::Fail("Fail! Unable to open ifilestream! Path: ", path);
            return std::nullopt;
        case ReadResult::CANNOT_READ:
            Console::Fail("Fail! Unable to read ifilestream! Path: ", path);
            return std::nullopt;
        case ReadResult::OK:
            break;
    }
    file->rawContent = text;
    file->content = std::move(text);
    loaded = file;
    return std::nullopt;
}

bool FileDictionary::IsFileAlreadyLoaded(const Waypath::Path& path) {
    return filesByPath.count(path.ToString()) != 0;
}

File* FileDictionary::FindFile(const std::string& pathText) {
    const auto found = filesByPath.find(pathText);
    return found == filesByPath.end() ? nullptr : found->second;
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
    filesByPath.clear();
    headerFiles.clear();
    sourceFiles.clear();
    files.clear();
}
