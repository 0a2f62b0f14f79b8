#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeaderFile.h"
#include "IdentityIndex.h"

namespace {

// Identities of every length around what a slot holds in place, long ones, ones that differ
// only in their last byte or in length, and the empty one: each finds its own record, and
// texts that were never inserted find none, before and after the table grows.
TEST(IdentityIndexTest, FindsEachRecordByItsIdentityAlone) {
    std::vector<std::string> identities = {""};
    for (std::size_t length = 1; length <= 100; ++length) {
        identities.push_back(std::string(length - 1, 'a') + "h");
        identities.push_back(std::string(length - 1, 'a') + "c");
    }
    identities.push_back(std::string(5000, 'x'));
    for (int spread = 0; spread < 3000; ++spread) {
        identities.push_back("dir" + std::to_string(spread % 37) + "/file_" +
                             std::to_string(spread) + ".h");
    }
    std::vector<std::unique_ptr<HeaderFile>> records;
    IdentityIndex index;
    for (const std::string& identity : identities) {
        records.push_back(std::make_unique<HeaderFile>(Waypath::Path("x.h")));
        records.back()->identity = identity;
        index.Insert(records.back().get());
    }
    ASSERT_EQ(index.Size(), identities.size());
    for (std::size_t at = 0; at < identities.size(); ++at) {
        EXPECT_EQ(index.Find(identities[at]), records[at].get())
            << "length " << identities[at].size();
    }
    for (const std::string& absent :
         {std::string("b"), std::string(44, 'a'), std::string(45, 'a'), std::string(4999, 'x'),
          std::string(5000, 'y'), std::string("dir1/file_1.hh")}) {
        EXPECT_EQ(index.Find(absent), nullptr) << "length " << absent.size();
    }
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find(identities[1]), nullptr);
}

}  // namespace
