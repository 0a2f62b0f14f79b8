#include "BlockWriter.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

std::vector<iovec> Pieces(const std::vector<std::string_view>& blocks) {
    std::vector<iovec> pieces;
    pieces.reserve(blocks.size());
    for (const std::string_view block : blocks) {
        if (!block.empty()) {
            pieces.push_back({const_cast<char*>(block.data()), block.size()});
        }
    }
    return pieces;
}

}  // namespace

bool BlockWriter::WriteAll(int fd, const std::vector<std::string_view>& blocks) {
    std::vector<iovec> pieces = Pieces(blocks);
    auto next = pieces.begin();
    while (next != pieces.end()) {
        const auto count = std::min<std::ptrdiff_t>(pieces.end() - next, IOV_MAX);
        const ssize_t written = ::writev(fd, &*next, static_cast<int>(count));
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
        // A short write ends anywhere, also inside a block: go on from that byte.
        auto left = static_cast<std::size_t>(written);
        while (left >= next->iov_len) {
            left -= next->iov_len;
            if (++next == pieces.end()) {
                return true;
            }
        }
        next->iov_base = static_cast<char*>(next->iov_base) + left;
        next->iov_len -= left;
    }
    return true;
}
