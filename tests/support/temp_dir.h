#pragma once

#include <filesystem>

namespace led::testing {

// A new, empty folder of its own under the system's temporary folder, removed with all it holds
// when the object goes. Throws when the folder cannot be made, which fails the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace led::testing
