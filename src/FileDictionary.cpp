#include "FileDictionary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Console.h"
#include "FileExtensions.h"
#include "FileParser.h"
#include "HeapPages.h"

std::vector<std::unique_ptr<File>> FileDictionary::files;
std::vector<HeaderFile*> FileDictionary::headerFiles;
std::vector<SourceFile*> FileDictionary::sourceFiles;
std::unordered_map<std::string, File*> FileDictionary::filesByPath;
std::string FileDictionary::workingDirectory;
std::size_t FileDictionary::unreadableFiles = 0;

namespace {

enum class ReadResult { OK, CANNOT_OPEN, CANNOT_READ };

// Closes the descriptor on every way out of the read.
class OpenFile {
public:
    explicit OpenFile(const std::string& name) : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Descriptor() const { return fd_; }

private:
    int fd_;
};

// Reads into text[filled..] until the text is full or the file ends; false on a read error.
bool ReadInto(int fd, std::string& text, std::size_t& filled) {
    while (filled < text.size()) {
        const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

// Reads the whole file straight into the text, allocated once at the size the file has; a
// file that grows meanwhile is read on to its end. A last line without a line feed gets one,
// like a line-by-line read. `error` tells why a failure happened.
ReadResult ReadText(const std::string& fileName, std::string& text, int& error) {
    // The system would read the name only up to a NUL byte and open another file.
    if (fileName.find('\0') != std::string::npos) {
        error = ENOENT;
        return ReadResult::CANNOT_OPEN;
    }
    const OpenFile file(fileName);
    if (file.Descriptor() < 0) {
        error = errno;
        return ReadResult::CANNOT_OPEN;
    }
    struct stat info {};
    const bool regular = ::fstat(file.Descriptor(), &info) == 0 && S_ISREG(info.st_mode);
    const std::size_t expected = regular ? static_cast<std::size_t>(info.st_size) : 0;
    constexpr std::size_t kGrowth = 1 << 16;
    text.reserve(expected + 1);
    text.resize(expected > 0 ? expected : kGrowth);
    std::size_t filled = 0;
    // A directory opens, and its first read fails (EISDIR), as does any I/O error.
    while (ReadInto(file.Descriptor(), text, filled)) {
        if (filled < text.size()) {
            text.resize(filled);
            if (!text.empty() && text.back() != '\n') {
                text.push_back('\n');
            }
            return ReadResult::OK;
        }
        text.resize(text.size() + kGrowth);
    }
    error = errno;
    text.clear();
    return ReadResult::CANNOT_READ;
}

}  // namespace

void FileDictionary::BeginRun() {
    Free();
    unreadableFiles = 0;
    workingDirectory = Waypath::Path::GetCurrentWorkingDirectoryAsString();
}

std::string FileDictionary::IdentityOf(const Waypath::Path& path) {
    std::string text = path.ToString();
    if (path.IsAbsolute() || workingDirectory.empty()) {
        return text;
    }
    // A relative text form is normalised, so ".." can stand only at its start; anything
    // else simply goes below the working directory.
    if (text.compare(0, 2, "..") != 0) {
        if (text == ".") {
            return workingDirectory;
        }
        return workingDirectory.back() == '/' ? workingDirectory + text
                                              : workingDirectory + '/' + text;
    }
    return (Waypath::Path(workingDirectory) + text).ToString();
}

std::optional<Fatal> FileDictionary::ReadFile(const Waypath::Path& path) {
    File* file = nullptr;
    if (std::optional<Fatal> fatal = LoadRecord(path, file)) {
        return fatal;
    }
    return file == nullptr ? std::nullopt : FileParser::Parse(file);
}

std::optional<Fatal> FileDictionary::LoadRecord(const Waypath::Path& path, File*& loaded) {
    loaded = nullptr;
    std::string identity = IdentityOf(path);
    if (filesByPath.count(identity) != 0) {
        return Fatal::Line("Fail! File already loaded! Path: " + path.ToString());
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
        return Fatal::Line("Fail! File extension unknown #1! Path: " + path.ToString())
            .AddLine(
                "Fail! Register its extension with --file-extensions-source or "
                "--file-extensions-header.");
    }
    filesByPath.emplace(std::move(identity), file);

    HeapPages::AdviseNewSteps();
    std::string text;
    int error = 0;
    switch (ReadText(path.ToString(), text, error)) {
        case ReadResult::CANNOT_OPEN:
            Console::Fail("Fail! Unable to open ifilestream! Path: ", path);
            Console::FailReason(error);
            ++unreadableFiles;
            return std::nullopt;
        case ReadResult::CANNOT_READ:
            Console::Fail("Fail! Unable to read ifilestream! Path: ", path);
            Console::FailReason(error);
            ++unreadableFiles;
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
    return filesByPath.count(IdentityOf(path)) != 0;
}

File* FileDictionary::FindFile(const Waypath::Path& path) {
    const auto found = filesByPath.find(IdentityOf(path));
    return found == filesByPath.end() ? nullptr : found->second;
}

std::size_t FileDictionary::UnreadableFiles() {
    return unreadableFiles;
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
