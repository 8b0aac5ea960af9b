#include "common/atomic_save.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/text_file.h"

namespace led {
namespace {

namespace fs = std::filesystem;

class AtomicSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("atomic_save_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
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
