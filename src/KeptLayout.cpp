#include "KeptLayout.h"

#include <algorithm>
#include <vector>

#include "EarlyMatches.h"

namespace {

// The scan's runs with the include lines that stay put back, in raw order; runs that meet
// become one.
void PutBackKeptLines(std::string_view text, ScanResult& scan) {
    std::vector<KeptRun> runs;
    runs.reserve(scan.keptRuns.size() + scan.includes.size());
    const auto add = [&runs](std::size_t offset, std::size_t length) {
        if (!runs.empty() && runs.back().rawOffset + runs.back().length == offset) {
            runs.back().length += length;
        } else {
            runs.push_back({offset, length});
        }
    };
    // Every kept line but the text's last ends with a line feed, so a run's length in the
    // kept text is its length in the raw text; only the last run can be one longer, and
    // nothing comes after it.
    std::size_t kept = 0;
    auto run = scan.keptRuns.begin();
    for (IncludeRecord& include : scan.includes) {
        for (; run != scan.keptRuns.end() && run->rawOffset < include.rawOffset; ++run) {
            add(run->rawOffset, run->length);
            kept += run->length;
        }
        include.keptOffset = kept;
        if (!include.Dropped()) {
            add(include.rawOffset, include.rawEnd - include.rawOffset);
            kept += include.rawEnd - include.rawOffset;
        }
    }
    for (; run != scan.keptRuns.end(); ++run) {
        add(run->rawOffset, run->length);
    }
    scan.addsFinalLineFeed = !runs.empty() &&
                             runs.back().rawOffset + runs.back().length == text.size() &&
                             text.back() != '\n';
    runs.shrink_to_fit();
    scan.keptRuns = std::move(runs);
}

// Where each run of kept lines starts, numbered as LineDirectives::Annotate numbers them.
std::vector<LinePoint> LinePointsOf(std::string_view text, const ScanResult& scan) {
    std::vector<LinePoint> points;
    EarlyMatches earlyMatches;
    std::size_t lastMatched = 0;
    std::size_t written = 0;
    std::size_t number = 0;
    auto run = scan.keptRuns.begin();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        ++number;
        while (run != scan.keptRuns.end() && run->rawOffset + run->length <= start) {
            ++run;
        }
        if (run != scan.keptRuns.end() && run->rawOffset <= start) {
            const std::size_t matched = earlyMatches.Match(number, line);
            if (lastMatched == 0 || matched != lastMatched + 1) {
                points.push_back({written, matched});
            }
            lastMatched = matched;
            written += end - start + 1;
        } else {
            earlyMatches.Add(number, line);
        }
        start = end + 1;
    }
    return points;
}

}  // namespace

void KeptLayout::Settle(std::string_view text, ScanResult& scan, bool linePoints) {
    const bool linesStay =
        std::any_of(scan.includes.begin(), scan.includes.end(),
                    [](const IncludeRecord& include) { return !include.Dropped(); });
    if (linesStay) {
        PutBackKeptLines(text, scan);
    }
    if (linePoints) {
        scan.linePoints = LinePointsOf(text, scan);
    }
}
