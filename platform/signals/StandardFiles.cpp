#include "platform/signals/StandardFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void OpenClosedStandardFiles()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest number free is this one, since those below it are open by now; kept
        // across exec, as a standard file is.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened > fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}
