#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TempFiles.h"

// One output on its way into place. Its bytes go to a temporary file beside the target, and
// only Commit puts them in place by a rename, so the target holds either all of its old bytes
// or all of the new ones. A symbolic link is followed: the file it leads to is replaced and the
// link stays. The temporary goes with this object unless it was committed.
class PendingOutput {
public:
    enum class Step { Open, Write };
    struct Failure {
        Step step;
        int error;  // errno of the failing call
    };

    explicit PendingOutput(std::string name);
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // Checks that the target may be replaced, then writes the blocks to the temporary and
    // closes it. With keepIdentical, a target that already holds exactly these bytes is kept
    // and nothing is written.
    std::optional<Failure> Prepare(const std::vector<std::string_view>& blocks, bool keepIdentical);
    // Renames the temporary onto the target, when there is one. Returns 0 or the errno.
    int Commit();

    // Puts one file whole into place (prepared and committed alone, not as one of a pair).
    // Returns the errno of the step that failed, or 0.
    static int WriteWhole(const std::string& name, std::string_view text);

private:
    // For a target that is no regular file (a device, a pipe): a rename would replace the
    // node itself, so the bytes are written straight into it.
    std::optional<Failure> WriteInPlace(const std::vector<std::string_view>& blocks) const;
    std::optional<Failure> WriteTemporary(const std::vector<std::string_view>& blocks,
                                          const struct stat* existing);

    std::string name_;
    std::string target_;
    TempFiles::Slot slot_ = -1;  // -1 while no temporary exists
};
