#include "session/temp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace celestra {

int CreateOwnFile(const std::string& path) {
    constexpr int kFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(path.c_str(), kFlags, S_IRUSR | S_IWUSR);
    if (fd >= 0 || errno != EEXIST) return fd;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return -1;
    if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        errno = EEXIST;
        return -1;
    }
    if (unlink(path.c_str()) != 0) return -1;
    return open(path.c_str(), kFlags, S_IRUSR | S_IWUSR);
}

}  // namespace celestra
