#include <iostream>
#include <stdexcept>

#include "ArgloomInstance.h"
#include "Console.h"
#include "FileDictionary.h"
#include "FileExtensions.h"
#include "Merger.h"

int main(int argc, char** argv) {
    // Every console line is flushed on its own; the C streams are never used.
    std::ios::sync_with_stdio(false);

    try {
        Cmdline::InitArgloom(argc, argv);
    } catch (const std::runtime_error&) {
        // A number too large to convert: the parser leaves this one to its caller.
        Console::FailAndExit("Fail! Unable to parse parameter!");
    }

    for (const Argl::Value* extension : Cmdline::cmdline["--file-extensions-source"].GetList()) {
        FileExtensions::AddSourceExtension(extension->GetString());
    }
    for (const Argl::Value* extension : Cmdline::cmdline["--file-extensions-header"].GetList()) {
        FileExtensions::AddHeaderExtension(extension->GetString());
    }

    for (const Argl::Value* input : Cmdline::cmdline["--in"].GetList()) {
        const Waypath::Path path(input->GetString());
        if (!FileDictionary::IsFileAlreadyLoaded(path)) {
            FileDictionary::ReadFile(path);
        }
    }

    Merger::CompileAndCreate();
    FileDictionary::Free();
    return 0;
}
