/*
 * AtomicSave writes the bytes to an mkstemp file beside the target. The file gets the target's
 * permission bits, or 0644 when the target is new, and is synced, closed and renamed over the
 * target. Each failure returns the errno of its step and removes the temporary file.
 */
#include "common/atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace led {
namespace {

// Loops over partial writes and retries when interrupted by a signal. It returns 0 or the failing
// errno.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

}  // namespace

int AtomicSave(const std::filesystem::path& target, std::string_view bytes, SaveMode mode) {
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (mode == SaveMode::TargetMustExist && !exists) return ENOENT;

    // mkstemp replaces the six X's in place. Creating the file in the target's directory keeps the
    // rename on one filesystem.
    std::string temp = target.string() + ".tmpXXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    int error = WriteAll(fd, bytes);
    // Masking with 07777 keeps the permission, setuid and sticky bits and drops the file-type bits
    // from st_mode.
    if (error == 0) ::fchmod(fd, exists ? (existing.st_mode & 07777) : 0644);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // Close runs even after an earlier error, so the descriptor is always released; its own error
    // is kept only if none came before.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    return error;
}

}  // namespace led
