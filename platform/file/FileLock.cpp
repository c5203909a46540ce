#include "platform/file/FileLock.h"

#include "platform/file/FileErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <thread>

// The reason a refused write gives names the bound.
static_assert(kFileLockWait == std::chrono::seconds(10));

int LockFile(int fd, std::chrono::steady_clock::time_point deadline)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;  // from the start, however long the file grows (l_len 0)
    // Asked again every few milliseconds rather than waited for with F_OFD_SETLKW, which only
    // a signal ends: the end signals are held during a write.
    while (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return 0;
        if (std::chrono::steady_clock::now() >= deadline)
            return ETIMEDOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}
