#include "BlockWriter.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

// One batch of blocks for a single writev, taken in turn from the list.
class Batch {
public:
    explicit Batch(const std::vector<std::string_view>& blocks) : blocks_(blocks) {}

    // Fills the batch from the next blocks (empty ones skipped); false when none are left.
    bool Fill() {
        count_ = 0;
        while (count_ < IOV_MAX && next_ < blocks_.size()) {
            const std::string_view block = blocks_[next_++];
            if (!block.empty()) {
                pieces_[count_++] = {const_cast<char*>(block.data()), block.size()};
            }
        }
        first_ = 0;
        return count_ > 0;
    }

    bool Empty() const { return first_ == count_; }
    const iovec* Pieces() const { return pieces_ + first_; }
    int Count() const { return static_cast<int>(count_ - first_); }

    // A short write ends anywhere, also inside a block: go on from that byte.
    void Consume(std::size_t written) {
        while (first_ < count_ && written >= pieces_[first_].iov_len) {
            written -= pieces_[first_++].iov_len;
        }
        if (first_ < count_) {
            pieces_[first_].iov_base = static_cast<char*>(pieces_[first_].iov_base) + written;
            pieces_[first_].iov_len -= written;
        }
    }

private:
    const std::vector<std::string_view>& blocks_;
    std::size_t next_ = 0;
    iovec pieces_[IOV_MAX];
    std::size_t count_ = 0;
    std::size_t first_ = 0;
};

}  // namespace

bool BlockWriter::WriteAll(int fd, const std::vector<std::string_view>& blocks) {
    Batch batch(blocks);
    while (batch.Fill()) {
        while (!batch.Empty()) {
            const ssize_t written = ::writev(fd, batch.Pieces(), batch.Count());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            if (written == 0) {
                // Nothing taken and no reason given: stop rather than loop for ever.
                errno = EIO;
                return false;
            }
            batch.Consume(static_cast<std::size_t>(written));
        }
    }
    return true;
}
