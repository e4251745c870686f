// One game per data folder: the lock is exclusive, says who holds it, and goes with its holder.
#include "platform/files/folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/files/test_temp_folder.h"

namespace platform {
namespace {

TEST(FolderLock, IsHeldByOneHolderAtATimeAndGoesWithIt) {
    testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    std::string why;
    FolderLock::Failure failure = FolderLock::Failure::Unavailable;
    std::optional<FolderLock> first = FolderLock::Acquire(temp.Path(), why, &failure);
    ASSERT_TRUE(first.has_value()) << why;
    EXPECT_EQ(failure, FolderLock::Failure::None);

    EXPECT_FALSE(FolderLock::Acquire(temp.Path(), why, &failure).has_value());
    EXPECT_EQ(failure, FolderLock::Failure::HeldByAnother);
    EXPECT_NE(why.find("(process " + std::to_string(getpid()) + ")"), std::string::npos) << why;

    // Moved, it is still one lock; released, the folder is free again.
    FolderLock moved = std::move(*first);
    first.reset();
    EXPECT_FALSE(FolderLock::Acquire(temp.Path(), why, &failure).has_value());
    { FolderLock gone = std::move(moved); }
    EXPECT_TRUE(FolderLock::Acquire(temp.Path(), why, &failure).has_value()) << why;

    EXPECT_FALSE(FolderLock::Acquire(temp / "missing", why, &failure).has_value());
    EXPECT_EQ(failure, FolderLock::Failure::Unavailable);
}

}  // namespace
}  // namespace platform
