#include "FileDictionary.h"

#include "Console.h"
#include "FileExtensions.h"
#include "FileParser.h"
#include "HeapPages.h"

std::vector<std::unique_ptr<File>> FileDictionary::files;
std::vector<HeaderFile*> FileDictionary::headerFiles;
std::vector<SourceFile*> FileDictionary::sourceFiles;
IdentityIndex FileDictionary::filesByPath;
std::string FileDictionary::workingDirectory;
std::size_t FileDictionary::unreadableFiles = 0;
std::vector<std::pair<const File*, int>> FileDictionary::unreadableRecords;

void FileDictionary::BeginRun() {
    Free();
    unreadableFiles = 0;
    unreadableRecords.clear();
    workingDirectory = Waypath::Path::GetCurrentWorkingDirectoryAsString();
}

std::string FileDictionary::IdentityOf(const Waypath::Path& path) {
    std::string text = path.ToString();
    if (workingDirectory.empty()) {
        return text;
    }
    // A relative text form is normalised, so ".." can stand only at its start; any other
    // relative path lies below the working directory as it is written.
    if (!path.IsAbsolute()) {
        if (text.compare(0, 2, "..") != 0) {
            return text;
        }
        text = (Waypath::Path(workingDirectory) + text).ToString();
    }
    // An absolute path below the working directory is known by its relative form, which
    // keeps the keys short; any other by its absolute form.
    if (text == workingDirectory) {
        return ".";
    }
    const std::size_t prefix = workingDirectory.size() + (workingDirectory.back() == '/' ? 0 : 1);
    if (text.size() > prefix && text.compare(0, workingDirectory.size(), workingDirectory) == 0 &&
        text[prefix - 1] == '/') {
        return text.substr(prefix);
    }
    return text;
}

std::optional<Fatal> FileDictionary::ReadFile(const Waypath::Path& path) {
    File* file = nullptr;
    if (std::optional<Fatal> fatal = LoadRecord(path, file)) {
        return fatal;
    }
    return file == nullptr ? std::nullopt : FileParser::Parse(file);
}

std::optional<Fatal> FileDictionary::LoadRecord(const Waypath::Path& path, File*& loaded,
                                                bool asInline) {
    return LoadRecord(path, IdentityOf(path), loaded, asInline);
}

std::optional<Fatal> FileDictionary::LoadRecord(const Waypath::Path& path, std::string identity,
                                                File*& loaded, bool asInline) {
    loaded = nullptr;
    if (filesByPath.Find(identity) != nullptr) {
        return Fatal::Line("Fail! File already loaded! Path: " + path.ToString());
    }
    Console::Progress("Reading file: ", path);

    const std::string extension = path.GetExtension();
    File* file = nullptr;
    if (asInline) {
        file = files.emplace_back(new InlineFile(path)).get();
    } else if (FileExtensions::IsHeaderExtension(extension)) {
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
        return Fatal::Line("Fail! File extension unknown #1! Path: " + path.ToString())
            .AddLine(
                "Fail! Register its extension with --file-extensions-source or "
                "--file-extensions-header.");
    }
    file->identity = std::move(identity);
    filesByPath.Insert(file);

    HeapPages::AdviseNewSteps();
    int error = 0;
    const FileReader::Result result = FileText::Load(path.ToString(), file->text, error);
    if (result != FileReader::Result::OK) {
        // The record stays, empty, and the run goes on.
        Console::Fail(result == FileReader::Result::CANNOT_OPEN
                          ? "Fail! Unable to open ifilestream! Path: "
                          : "Fail! Unable to read ifilestream! Path: ",
                      path);
        Console::FailReason(error);
        ++unreadableFiles;
        unreadableRecords.emplace_back(file, error);
        return std::nullopt;
    }
    loaded = file;
    return std::nullopt;
}

bool FileDictionary::IsFileAlreadyLoaded(const Waypath::Path& path) {
    return FindFile(path) != nullptr;
}

File* FileDictionary::FindFile(const Waypath::Path& path) {
    return FindIdentity(IdentityOf(path));
}

File* FileDictionary::FindIdentity(const std::string& identity) {
    return filesByPath.Find(identity);
}

std::size_t FileDictionary::UnreadableFiles() {
    return unreadableFiles;
}

const std::vector<std::pair<const File*, int>>& FileDictionary::UnreadableRecords() {
    return unreadableRecords;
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
    filesByPath.Clear();
    headerFiles.clear();
    sourceFiles.clear();
    files.clear();
}
