#include "support/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace led::testing {

TempDir::TempDir() {
    // mkdtemp picks a name no other test program running at the same time has.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ledstation_test_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace led::testing
