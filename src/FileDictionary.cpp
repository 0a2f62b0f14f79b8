#include "FileDictionary.h"

#include <utility>

#include "HeapPages.h"

namespace {

bool StartsWithUp(std::string_view text) {
    return text.size() >= 2 && text[0] == '.' && text[1] == '.';
}

}  // namespace

FileDictionary::FileDictionary(std::string workingDirectory)
    : workingDirectory_(std::move(workingDirectory)) {}

std::string FileDictionary::IdentityOf(const Waypath::Path& path) const {
    std::string text = path.ToString();
    MakeIdentity(text, path.IsAbsolute());
    return text;
}

bool FileDictionary::IsOwnIdentity(std::string_view text, bool absolute) const {
    // A relative text form is normalised, so ".." can stand only at its start; any other
    // relative path lies below the working directory as it is written.
    return workingDirectory_.empty() || (!absolute && !StartsWithUp(text));
}

void FileDictionary::MakeIdentity(std::string& text, bool absolute) const {
    if (IsOwnIdentity(text, absolute)) {
        return;
    }
    // A relative path that climbs out of the working directory may come back into it.
    if (!absolute) {
        text = (Waypath::Path(workingDirectory_) + text).ToString();
    }
    // An absolute path below the working directory is known by its relative form, which
    // keeps the keys short; any other by its absolute form.
    if (text == workingDirectory_) {
        text.assign(".");
        return;
    }
    const std::size_t prefix = workingDirectory_.size() + (workingDirectory_.back() == '/' ? 0 : 1);
    if (text.size() > prefix && text.compare(0, workingDirectory_.size(), workingDirectory_) == 0 &&
        text[prefix - 1] == '/') {
        text.erase(0, prefix);
    }
}

std::string FileDictionary::AbsoluteFormOf(const Waypath::Path& path) const {
    if (path.IsAbsolute() || workingDirectory_.empty()) {
        return path.ToString();
    }
    return (Waypath::Path(workingDirectory_) + path.ToString()).ToString();
}

bool FileDictionary::IsOwnIdentity(const Waypath::Path& path) const {
    return workingDirectory_.empty() ||
           (!path.IsAbsolute() &&
            (path.Size() == 0 || (path[0].IsPlain() && !StartsWithUp(path[0].name))));
}

const std::string& FileDictionary::TextFormOf(const Waypath::Path& path,
                                             const std::string& identity,
                                             std::string& scratch) const {
    if (IsOwnIdentity(path)) {
        return identity;
    }
    scratch = path.ToString();
    return scratch;
}

FileDictionary::Read FileDictionary::ReadFile(Waypath::Path path, std::string identity,
                                              FILE_TYPE type) {
    File* file = nullptr;
    if (type == HEADER) {
        auto* header = new HeaderFile(std::move(path));
        files_.emplace_back(header);
        headerFiles_.push_back(header);
        file = header;
    } else if (type == SOURCE) {
        auto* source = new SourceFile(std::move(path));
        files_.emplace_back(source);
        sourceFiles_.push_back(source);
        file = source;
    } else {
        file = files_.emplace_back(new InlineFile(std::move(path))).get();
    }
    file->identity = std::move(identity);
    filesByPath_.Insert(file);

    HeapPages::AdviseNewSteps();
    Read read;
    read.file = file;
    std::string scratch;
    read.result =
        FileText::Load(TextFormOf(file->path, file->identity, scratch), file->text, read.error,
                       type != INLINE ? std::exchange(spareText_, TextBuffer()) : TextBuffer());
    return read;
}

void FileDictionary::ReleaseText(File& file) {
    // What points into the text goes with it: the include records keep where each line led
    // and what was done with it, but no longer the name as written.
    for (IncludeRecord& include : file.scan.includes) {
        include.name = std::string_view();
    }
    file.scan.keptRuns = {};
    file.scan.linePoints = {};
    TextBuffer buffer = file.text.Release();
    // The larger buffer is the one more files fit in.
    if (buffer.Capacity() > spareText_.Capacity()) {
        spareText_ = std::move(buffer);
    }
}

void FileDictionary::ReadTextAgain(File& file) {
    int error = 0;
    // A file that cannot be read now leaves the text empty, as an unreadable one is.
    FileText::Load(file.path.ToString(), file.text, error);
}

bool FileDictionary::IsFileAlreadyLoaded(const Waypath::Path& path) const {
    return FindIdentity(IdentityOf(path)) != nullptr;
}

void FileDictionary::Free() {
    filesByPath_.Clear();
    headerFiles_.clear();
    sourceFiles_.clear();
    files_.clear();
}
