/*
 * Builds the JSON listing as one string, with its keys in a fixed order: sources, headers, inline
 * files, kept includes, unopened files, then the isolation plan's placements and renames when
 * there is one, and last every loaded file with its include lines. Each anonymous helper appends
 * one value to the same output string. AppendArray supplies the brackets and separators, and
 * JsonText writes every string, so paths holding any bytes still make valid JSON. Print either
 * returns the blocking failure's description or prints the finished document.
 */
#include "JsonListing.h"

#include <cstring>

#include "Console.h"
#include "File.h"
#include "JsonText.h"
#include "SourceFile.h"

namespace {

// A type outside the three named kinds is listed as "unknown".
std::string_view KindOf(const File& file) {
    switch (file.type) {
        case HEADER:
            return "header";
        case SOURCE:
            return "source";
        case INLINE:
            return "inline";
        default:
            return "unknown";
    }
}

// NOT_FOLLOWED breaks out instead of returning, so it and any value outside the named enumerators
// both come out as "not followed".
std::string_view ActionOf(IncludeAction action) {
    switch (action) {
        case IncludeAction::FOLLOWED:
            return "followed";
        case IncludeAction::INLINED:
            return "inline";
        case IncludeAction::KEPT:
            return "kept";
        case IncludeAction::NOT_FOLLOWED:
            break;
    }
    return "not followed";
}

// "FILE:LINE" as one string.
void AppendPlace(std::string& out, const File& file, std::size_t line) {
    JsonText::AppendString(out, file.path.ToString() + ":" + std::to_string(line));
}

void AppendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

// Writes the items between brackets, separated by ", " with none after the last, so an empty range
// gives "[]". appendItem must write into the same `out`.
template <typename Items, typename AppendItem>
void AppendArray(std::string& out, const Items& items, AppendItem appendItem) {
    out += '[';
    bool first = true;
    for (const auto& item : items) {
        if (!first) {
            out += ", ";
        }
        first = false;
        appendItem(item);
    }
    out += ']';
}

void AppendPaths(std::string& out, const std::vector<const File*>& files) {
    AppendArray(out, files,
                [&out](const File* file) { JsonText::AppendString(out, file->path.ToString()); });
}

void AppendIncludeLine(std::string& out, const IncludeLine& line) {
    out += "{\"line\": " + std::to_string(line.line) + ", \"name\": ";
    JsonText::AppendString(out, line.name);
    out += ", \"angle\": ";
    AppendBool(out, line.angle);
    out += ", \"path\": ";
    // An empty resolvedPath is written as JSON null, not as an empty string.
    if (line.resolvedPath.empty()) {
        out += "null";
    } else {
        JsonText::AppendString(out, line.resolvedPath);
    }
    out += ", \"action\": ";
    JsonText::AppendString(out, ActionOf(line.action));
    out += '}';
}

// With --isolate: each private header with the source it stands before, and each rename.
void AppendIsolation(std::string& out, const IsolationPlan& plan) {
    // The pairs are gathered first so that each key's array can be written whole. Entries follow
    // the plan's source order, then each part's header or rename order. `renamed` holds pointers
    // into `plan`, which outlives their use here.
    std::vector<std::pair<const File*, const File*>> placed;
    std::vector<std::pair<const File*, const IsolationPlan::Rename*>> renamed;
    for (const IsolationPlan::SourcePart& part : plan.sources) {
        for (const HeaderFile* header : part.headers) {
            placed.emplace_back(header, part.source);
        }
        for (const IsolationPlan::Rename& rename : part.renames) {
            renamed.emplace_back(part.source, &rename);
        }
    }
    // Starts with a comma because it comes after "unopened" and before "files" in the document.
    out += ",\n  \"placed\": ";
    AppendArray(out, placed, [&out](const auto& entry) {
        out += "{\"header\": ";
        JsonText::AppendString(out, entry.first->path.ToString());
        out += ", \"before\": ";
        JsonText::AppendString(out, entry.second->path.ToString());
        out += '}';
    });
    out += ",\n  \"renamed\": ";
    AppendArray(out, renamed, [&out](const auto& entry) {
        out += "{\"source\": ";
        JsonText::AppendString(out, entry.first->path.ToString());
        out += ", \"name\": ";
        JsonText::AppendString(out, entry.second->name);
        out += ", \"as\": ";
        JsonText::AppendString(out, entry.second->as);
        out += '}';
    });
}

}  // namespace

std::optional<Fatal> JsonListing::Print(const LoadReport& report) {
    Console::Progress("Compiling header file...");
    // With a blocking failure the document is never built; the failure's description is returned
    // instead.
    if (report.block) {
        return Merger::Describe(*report.block);
    }
    Console::ResultBlock(Document(report));
    return std::nullopt;
}

std::string JsonListing::Document(const LoadReport& report) {
    std::string out = "{\n  \"sources\": ";
    // Widened to const File* because AppendPaths takes that element type.
    AppendPaths(out, std::vector<const File*>(report.sources.begin(), report.sources.end()));

    out += ",\n  \"headers\": ";
    // Public headers come first, then private ones, and each is flagged by report.IsPublic, not by
    // the list it came from.
    std::vector<const HeaderFile*> headers = report.layout.publicPart;
    headers.insert(headers.end(), report.layout.privatePart.begin(),
                   report.layout.privatePart.end());
    AppendArray(out, headers, [&out, &report](const HeaderFile* header) {
        out += "{\"path\": ";
        JsonText::AppendString(out, header->path.ToString());
        out += ", \"public\": ";
        AppendBool(out, report.IsPublic(header));
        out += '}';
    });

    out += ",\n  \"inline\": ";
    AppendPaths(out, report.inlineFiles);

    out += ",\n  \"kept\": ";
    std::vector<std::pair<const File*, const IncludeLine*>> kept;
    // includeLines is indexed in step with files, so it needs an entry for every file. Kept lines
    // are listed file by file in load order, each with its own place.
    for (std::size_t at = 0; at < report.files.size(); ++at) {
        for (const IncludeLine& line : report.includeLines[at]) {
            if (line.action == IncludeAction::KEPT) {
                kept.emplace_back(report.files[at], &line);
            }
        }
    }
    AppendArray(out, kept, [&out](const auto& entry) {
        out += "{\"name\": ";
        JsonText::AppendString(out, entry.second->name);
        out += ", \"angle\": ";
        AppendBool(out, entry.second->angle);
        out += ", \"from\": ";
        AppendPlace(out, *entry.first, entry.second->line);
        out += '}';
    });

    out += ",\n  \"unopened\": ";
    AppendArray(out, report.unopened, [&out](const UnopenedFile& unopened) {
        out += "{\"path\": ";
        JsonText::AppendString(out, unopened.record->path.ToString());
        out += ", \"from\": ";
        // An unopened file with no includer gets "from": null instead of a place.
        if (unopened.includer == nullptr) {
            out += "null";
        } else {
            AppendPlace(out, *unopened.includer, unopened.line);
        }
        out += ", \"reason\": ";
        // A zero error number has no strerror text, so the reason reads "unknown".
        JsonText::AppendString(out,
                               unopened.error != 0 ? std::strerror(unopened.error) : "unknown");
        out += '}';
    });

    // Without an isolation plan, the "placed" and "renamed" keys are left out entirely.
    if (report.isolation) {
        AppendIsolation(out, *report.isolation);
    }

    out += ",\n  \"files\": [";
    for (std::size_t at = 0; at < report.files.size(); ++at) {
        const File& file = *report.files[at];
        // Files go one per line, indented four spaces, with each comma ending the line before.
        out += at == 0 ? "\n    " : ",\n    ";
        out += "{\"path\": ";
        JsonText::AppendString(out, file.path.ToString());
        out += ", \"kind\": ";
        JsonText::AppendString(out, KindOf(file));
        out += ", \"includes\": ";
        AppendArray(out, report.includeLines[at],
                    [&out](const IncludeLine& line) { AppendIncludeLine(out, line); });
        out += '}';
    }
    // An empty list closes as "[]" on the same line. Otherwise the bracket gets its own line: "\n
    // ]\n}\n".
    out += report.files.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}
