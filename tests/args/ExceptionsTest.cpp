#include <gtest/gtest.h>

#include "Argloom.h"

namespace {

TEST(ArglExceptions, MessagesAreEmptyOrTheGivenText) {
    EXPECT_EQ(Argl::ArgloomInvalidKeyException().What(), "");
    EXPECT_EQ(Argl::ArgloomValueNotConvertibleException().What(), "");
    EXPECT_EQ(Argl::ArgloomException().What(), "");
    EXPECT_EQ(Argl::ArgloomException("text").What(), "text");
    EXPECT_EQ(Argl::ArgloomConstraintMissingValue("--in").What(), "--in");
    EXPECT_EQ(Argl::ArgloomConstraintTypeMissmatch("a b").What(), "a b");
}

TEST(ArglExceptions, CopyKeepsClassAndMessageAndIsCaughtAsConstraintFailure) {
    const Argl::ArgloomConstraintTypeMissmatch original("a b");
    try {
        throw Argl::ArgloomConstraintTypeMissmatch(original);
    } catch (const Argl::ArgloomConstraintException& caught) {
        EXPECT_NE(dynamic_cast<const Argl::ArgloomConstraintTypeMissmatch*>(&caught), nullptr);
        EXPECT_EQ(caught.What(), "a b");
        EXPECT_NE(&caught.What(), &original.What());
    }
}

TEST(ArglExceptions, HandlersSeparateTheFailuresByClass) {
    const auto catchesAsConstraint = [](auto&& thrower) {
        try {
            thrower();
        } catch (const Argl::ArgloomConstraintException&) {
            return true;
        } catch (const Argl::ArgloomException&) {
            return false;
        }
        return false;
    };
    EXPECT_TRUE(catchesAsConstraint([] { throw Argl::ArgloomConstraintMissingValue("--in"); }));
    EXPECT_TRUE(catchesAsConstraint([] { throw Argl::ArgloomConstraintTypeMissmatch("x"); }));
    EXPECT_FALSE(catchesAsConstraint([] { throw Argl::ArgloomInvalidKeyException(); }));
    EXPECT_FALSE(catchesAsConstraint([] { throw Argl::ArgloomValueNotConvertibleException(); }));
}

}  // namespace
