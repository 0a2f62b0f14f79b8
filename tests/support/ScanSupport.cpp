/*
 * Views of the line scanner's result for tests: a scan with its layout settled, kept text with
 * #line directives put in at the line points, the raw lines of quoted includes found in a
 * conditional block, and a quick check for text where a directive might not be seen.
 */
#include "ScanSupport.h"

#include "KeptLayout.h"
#include "LineDirectives.h"

namespace scansupport {

ScanResult ScanAndSettle(std::string_view text, const ScanOptions& options) {
    ScanResult result = LineScanner::Scan(text, options);
    KeptLayout::Settle(text, result, true);
    return result;
}

// The points must be in rising keptOffset order. Kept "ab\ncd\n" with points {0,1} and {3,5} gives
// the directive for 1, "ab\n", the directive for 5, "cd\n".
std::string WithLineDirectives(std::string_view kept, const std::vector<LinePoint>& points,
                               std::string_view pathText) {
    std::string annotated;
    std::size_t copied = 0;
    for (const LinePoint& point : points) {
        annotated.append(kept.substr(copied, point.keptOffset - copied));
        annotated.append(LineDirectives::Directive(point.rawLine, pathText));
        copied = point.keptOffset;
    }
    annotated.append(kept.substr(copied));
    return annotated;
}

std::vector<std::size_t> ConditionalLines(const ScanResult& result) {
    std::vector<std::size_t> lines;
    for (const IncludeRecord& record : result.includes) {
        if (record.context.inConditional && !record.angle) {
            lines.push_back(record.rawLine);
        }
    }
    return lines;
}

// Broad on purpose: any backslash counts, even one inside a string or a character literal.
bool MayHideDirectives(std::string_view text) {
    return text.find("/*") != std::string_view::npos ||
           text.find("R\"") != std::string_view::npos || text.find('\\') != std::string_view::npos;
}

}  // namespace scansupport
