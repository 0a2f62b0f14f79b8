#pragma once

#include <string>

// Temporary files that a signal must not leave behind. Their names are kept in static buffers
// so that a handler for SIGHUP, SIGINT, SIGPIPE, SIGTERM and SIGXFSZ can unlink them without
// allocating; the handler then ends the process with the signal's default action. The
// handlers are in place only while some temporary exists; a signal the process ignores stays
// ignored (then a write past the file-size limit fails with EFBIG instead).
class TempFiles {
public:
    // A temporary's place among the kept names.
    using Slot = int;

    // Creates a new empty file from a mkstemp template (ending in "XXXXXX"), which receives
    // the chosen name. Returns the open descriptor, or -1 with errno set.
    static int Create(std::string& pathTemplate, Slot& slot);
    // Moves the temporary onto target and forgets it. Returns 0 or the errno of rename.
    static int RenameOnto(Slot slot, const std::string& target);
    // Unlinks the temporary and forgets it.
    static void Remove(Slot slot);
};
