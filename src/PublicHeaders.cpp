/*
 * Finds which headers make the merged header. Reach walks include entries from a set of root
 * records and collects every header it meets, and InputRecords turns the run's --in names into the
 * records of those files, which can serve as Reach's roots.
 */
#include "PublicHeaders.h"

#include "File.h"
#include "FileDictionary.h"
#include "StringTools.h"

std::unordered_set<const File*> PublicHeaders::Reach(const std::vector<const File*>& roots) {
    std::unordered_set<const File*> reached;
    std::vector<const File*> waiting;
    const auto reach = [&reached, &waiting](const File* file) {
        // Only a header is followed, and insert's second is false for one already reached, so each
        // header is queued once and a cycle of includes still ends.
        if (file != nullptr && file->type == HEADER && reached.insert(file).second) {
            waiting.push_back(file);
        }
    };
    for (const File* root : roots) {
        reach(root);
    }
    // A stack gives a depth-first walk; the order does not matter, since only the set is returned.
    while (!waiting.empty()) {
        const File* header = waiting.back();
        waiting.pop_back();
        header->ForEachDependency(reach);
    }
    return reached;
}

std::vector<const File*> PublicHeaders::InputRecords(const std::vector<std::string>& inputs,
                                                     const FileDictionary& files) {
    std::vector<const File*> records;
    records.reserve(inputs.size());
    for (const std::string& input : inputs) {
        // As the inputs were loaded.
        const Waypath::Path path(StringTools::CollapseSlashes(input));
        // An input with no record in the dictionary is skipped, so the result can be shorter than
        // inputs.
        if (const File* record = files.FindIdentity(files.IdentityOf(path))) {
            records.push_back(record);
        }
    }
    return records;
}
