#include "WriteIfChanged.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "ReadOnlyFile.h"

bool WriteIfChanged::HoldsExactly(const std::string& fileName,
                                  const std::vector<std::string_view>& blocks) {
    const ReadOnlyFile file(fileName);
    struct stat info {};
    // Only a regular file can be left as it is; any doubt means "write it".
    if (file.Descriptor() < 0 || ::fstat(file.Descriptor(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    const std::size_t size =
        std::accumulate(blocks.begin(), blocks.end(), std::size_t{0},
                        [](std::size_t sum, std::string_view block) { return sum + block.size(); });
    if (static_cast<std::size_t>(info.st_size) != size) {
        return false;
    }
    std::array<char, 64 * 1024> buffer;
    for (std::string_view block : blocks) {
        while (!block.empty()) {
            const std::size_t piece = std::min(block.size(), buffer.size());
            std::size_t got = 0;
            if (!file.ReadUpTo(buffer.data(), piece, got) || got != piece ||
                block.compare(0, piece, std::string_view(buffer.data(), piece)) != 0) {
                return false;
            }
            block.remove_prefix(piece);
        }
    }
    // A file that grew since fstat holds more than the text.
    char extra;
    return ::read(file.Descriptor(), &extra, 1) == 0;
}
