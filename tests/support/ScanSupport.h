#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "LineScanner.h"

// The scanner as the tests, benchmarks and fuzz properties look at it: a scan settled the way
// it is without search folders or patterns (quoted includes dropped, angle includes kept),
// and views of its result that only they need.
namespace scansupport {

// Scans and settles, with the line points.
ScanResult ScanAndSettle(std::string_view text, const ScanOptions& options = {});

// The kept text with LineDirectives::Directive(point.rawLine, pathText) put in before each
// line point.
std::string WithLineDirectives(std::string_view kept, const std::vector<LinePoint>& points,
                               std::string_view pathText);

// The raw line numbers of the quoted includes inside a conditional block.
std::vector<std::size_t> ConditionalLines(const ScanResult& result);

// Whether a text can hide a directive line from the preprocessor (in a block comment, a raw
// string or a continued line). The old passes counted every line that starts with '#'; where
// nothing can hide one, their conditional lines are the scanner's.
bool MayHideDirectives(std::string_view text);

}  // namespace scansupport
