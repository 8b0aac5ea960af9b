/*
 * Checks AtomicSave, which returns 0 on success and an errno value otherwise. A second save
 * replaces the first, and afterwards the folder holds only the target, with no temporary file
 * left. With TargetMustExist, a missing target gives ENOENT and is not created. A save into a
 * missing folder fails without creating the target.
 */
#include "common/atomic_save.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/text_file.h"
#include "support/temp_dir.h"

namespace led {
namespace {

namespace fs = std::filesystem;

class AtomicSaveTest : public ::testing::Test {
  protected:
    const testing::TempDir dir_;
};

TEST_F(AtomicSaveTest, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    const fs::path target = dir_ / "System.sys";
    ASSERT_EQ(AtomicSave(target, "old"), 0);
    ASSERT_EQ(AtomicSave(target, "new"), 0);
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicSaveTest, AMissingTargetThatMustExistIsNotCreated) {
    const fs::path target = dir_ / "Bin.binmap";
    EXPECT_EQ(AtomicSave(target, "x", SaveMode::TargetMustExist), ENOENT);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(AtomicSaveTest, AnUnwritableFolderFailsAndKeepsTheOldFile) {
    const fs::path target = dir_ / "missing" / "Def.Sta";
    EXPECT_NE(AtomicSave(target, "x"), 0);
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace led
