/*
 * Checks the Argl exception classes on their own: what What() returns for each constructor, the
 * fatal line and exit status of the constraint failures, copying, and which handler catches each
 * class. ArgloomConstraintTypeMissmatch and ArgloomConstraintMissingValue are caught as
 * ArgloomConstraintException. ArgloomInvalidKeyException and ArgloomValueNotConvertibleException
 * reach only the ArgloomException handler. A plain ArgloomConstraintException is still caught as
 * ArgloomException.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Argloom.h"

namespace {

TEST(ArglExceptions, MessagesAreEmptyOrTheGivenText) {
    // Default-constructed failures carry an empty message.
    EXPECT_EQ(Argl::ArgloomInvalidKeyException().What(), "");
    EXPECT_EQ(Argl::ArgloomValueNotConvertibleException().What(), "");
    EXPECT_EQ(Argl::ArgloomException().What(), "");
    EXPECT_EQ(Argl::ArgloomException("text").What(), "text");
    // These two keep the given text, a key or joined values, as What(); only their fatal line adds
    // wording around it.
    EXPECT_EQ(Argl::ArgloomConstraintMissingValue("--in").What(), "--in");
    EXPECT_EQ(Argl::ArgloomConstraintTypeMissmatch("a b").What(), "a b");
}

// Every class as a caller builds, copies and throws it; the constraint failure's base class
// included, whose fatal line and status the two failures the parser throws replace.
TEST(ArglExceptions, EveryClassIsConstructibleByACallerWithItsFatalLine) {
    const Argl::ArgloomException plain(std::string("p"));
    const Argl::ArgloomInvalidKeyException invalidKey;
    const Argl::ArgloomValueNotConvertibleException notConvertible;
    const Argl::ArgloomConstraintException constraint(std::string("c"));
    const Argl::ArgloomConstraintTypeMissmatch mismatch(std::string("a b"));
    const Argl::ArgloomConstraintMissingValue missing(std::string("--in"));

    const Argl::ArgloomConstraintException copied(constraint);
    Argl::ArgloomConstraintException assigned(std::string("other"));
    // Assignment must replace the message "other" with the copied "c".
    assigned = copied;
    EXPECT_EQ(assigned.What(), "c");
    EXPECT_EQ(plain.What(), "p");
    EXPECT_EQ(invalidKey.What(), "");
    EXPECT_EQ(notConvertible.What(), "");

    // The base constraint class puts "Fatal error: " before its message and reports EXIT_FAILURE;
    // each subclass wraps its text in its own sentence and reports its own kStatus.
    const struct {
        const Argl::ArgloomConstraintException& failure;
        std::string line;
        int status;
    } rows[] = {
        {constraint, "Fatal error: c", EXIT_FAILURE},
        {mismatch, "Fatal error: Command-line parameter value-type mismatch at \"a b\"!",
         Argl::ArgloomConstraintTypeMissmatch::kStatus},
        {missing, "Fatal error: Missing required command-line parameter \"--in\"!",
         Argl::ArgloomConstraintMissingValue::kStatus},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(row.failure.FatalLine(), row.line);
        EXPECT_EQ(row.failure.FatalStatus(), row.status);
    }

    try {
        throw Argl::ArgloomConstraintException(std::string("thrown"));
    } catch (const Argl::ArgloomException& caught) {
        EXPECT_NE(dynamic_cast<const Argl::ArgloomConstraintException*>(&caught), nullptr);
        EXPECT_EQ(caught.What(), "thrown");
    }
}

TEST(ArglExceptions, CopyKeepsClassAndMessageAndIsCaughtAsConstraintFailure) {
    const Argl::ArgloomConstraintTypeMissmatch original("a b");
    try {
        // Throwing copies the original, so the caught object has the same class and message but
        // its own storage.
        throw Argl::ArgloomConstraintTypeMissmatch(original);
    } catch (const Argl::ArgloomConstraintException& caught) {
        EXPECT_NE(dynamic_cast<const Argl::ArgloomConstraintTypeMissmatch*>(&caught), nullptr);
        EXPECT_EQ(caught.What(), "a b");
        // What() returns a reference into each object, so different addresses show the message was
        // copied, not shared.
        EXPECT_NE(&caught.What(), &original.What());
    }
}

TEST(ArglExceptions, HandlersSeparateTheFailuresByClass) {
    // Returns true only if the ArgloomConstraintException handler caught the throw. Any other
    // ArgloomException lands in the second handler, and the final false covers a thrower that
    // returns normally.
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
