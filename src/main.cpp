#include <iostream>
#include <stdexcept>

#include "ArgloomInstance.h"
#include "BuildOptions.h"
#include "ConditionalIncludes.h"
#include "Console.h"
#include "DepFile.h"
#include "FileDictionary.h"
#include "FileExtensions.h"
#include "HeapPages.h"
#include "LineDirectives.h"
#include "Listing.h"
#include "Merger.h"
#include "Usage.h"

int main(int argc, char** argv) {
    // Every console line is flushed on its own; the C streams are never used.
    std::ios::sync_with_stdio(false);

    if (Usage::AnswerInfoRequest(argc, argv)) {
        return 0;
    }

    // A number too large to convert is the one failure the parser leaves to its caller. The
    // run ends outside the handler, so that no exception is left alive at the exit.
    bool parsed = true;
    try {
        Cmdline::InitArgloom(argc, argv);
    } catch (const std::runtime_error&) {
        parsed = false;
    }
    if (!parsed) {
        Console::FailAndExit("Fail! Unable to parse parameter!");
    }
    BuildOptions::Apply();
    HeapPages::GrowInLargeSteps();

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

    for (const auto& file : *FileDictionary::GetAllFiles()) {
        if (BuildOptions::WarnConditional()) {
            ConditionalIncludes::Warn(*file);
        }
        if (BuildOptions::LineDirectives()) {
            LineDirectives::Apply(*file);
        }
    }

    if (BuildOptions::ListOnly()) {
        Listing::Print();
    } else {
        Merger::CompileAndCreate();
        if (BuildOptions::HasDepFile()) {
            const std::string outBase = BuildOptions::OutBase();
            DepFile::Write(BuildOptions::DepFileName(), {outBase + ".h", outBase + ".cpp"});
        }
    }
    FileDictionary::Free();
    return 0;
}
