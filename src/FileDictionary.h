#pragma once

#include <memory>
#include <string>
#include <vector>

#include "File.h"
#include "HeaderFile.h"
#include "SourceFile.h"
#include "Waypath.h"

// Creates, owns and lists the record of every loaded file. Files are identified by the text
// form of their path; the file system is never asked whether two paths name one file.
class FileDictionary {
public:
    // Loads one file that is not loaded yet: classifies it by extension, creates its record,
    // reads its text and parses it, which loads what it includes, depth first.
    static void ReadFile(const Waypath::Path& path);
    static bool IsFileAlreadyLoaded(const Waypath::Path& path);

    static const std::vector<std::unique_ptr<File>>* GetAllFiles();
    static const std::vector<HeaderFile*>* GetAllHeaderFiles();
    static const std::vector<SourceFile*>* GetAllSourceFiles();

    // Deletes every record; called once at the end of the run.
    static void Free();

    static std::vector<std::unique_ptr<File>> files;
    static std::vector<HeaderFile*> headerFiles;
    static std::vector<SourceFile*> sourceFiles;
};
