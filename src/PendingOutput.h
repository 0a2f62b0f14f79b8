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

    // Writing while the rest of the bytes are still being worked out: Begin starts the
    // temporary at once, Append adds to it, and Finish stands where Prepare would. Begin
    // returns false and leaves nothing behind unless the target is absent or a regular file
    // that may be replaced; Prepare then writes the output whole, and says why it cannot.
    bool Begin();
    // A failed write is kept and reported by Finish, when the run would have written.
    void Append(std::string_view bytes);
    // Checks the target again as Prepare does, then closes the temporary. With keepIdentical,
    // a target that holds exactly the bytes appended is kept and the temporary goes.
    std::optional<Failure> Finish(bool keepIdentical);

    const std::string& Name() const { return name_; }

    // Puts one file whole into place (prepared and committed alone, not as one of a pair).
    // Returns the errno of the step that failed, or 0.
    static int WriteWhole(const std::string& name, std::string_view text);

    // Writes the bytes to the descriptor while loading goes on. A write past the file-size
    // limit raises SIGXFSZ, which would end the run in the middle of loading: the signal is
    // held back and dropped, and the EFBIG comes back, so that the run can end where it would
    // have written the whole output. Returns 0 or the errno of the write that failed.
    static int WriteHoldingFileSizeSignal(int fd, std::string_view bytes);

private:
    // For a target that is no regular file (a device, a pipe): a rename would replace the
    // node itself, so the bytes are written straight into it.
    std::optional<Failure> WriteInPlace(const std::vector<std::string_view>& blocks) const;
    std::optional<Failure> WriteTemporary(const std::vector<std::string_view>& blocks,
                                          const struct stat* existing);
    // Creates the temporary beside the target; -1 with errno set when it cannot.
    int CreateTemporary();
    // Gives the temporary the owner and mode the target has (or a new file gets).
    static std::optional<Failure> TakeModeOf(int fd, const struct stat* existing);
    // For Finish on a target that is no regular file by now.
    std::optional<Failure> CopyInPlace(int streamed) const;

    std::string name_;
    std::string target_;
    TempFiles::Slot slot_ = -1;  // -1 while no temporary exists
    // Between Begin and Finish: the open temporary, and the first failed write.
    int streamFd_ = -1;
    int appendError_ = 0;
};
