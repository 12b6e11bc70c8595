// One refresh at a time in a station directory.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "common/program_messages.h"
#include "common/station_files.h"
#include "refresh/refresh_parts.h"

DirectoryLock::~DirectoryLock()
{
    if (fd_ >= 0) {
        close(fd_);
    }
}

// One refresh at a time in a directory; a second waits for the first.
DirectoryLock hold_the_directory(const std::string& dir)
{
    const int fd = open(refresh_lock_name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        configuration_error(std::string("cannot open the lock ") + refresh_lock_name + " in " + dir + ": " +
                            system_reason());
    }
    DirectoryLock lock(fd);
    for (int tenths = 0; flock(fd, LOCK_EX | LOCK_NB) != 0; ++tenths) {
        check_stop();
        if (tenths >= k_lock_wait_seconds * 10) {
            throw Refusal{k_status_busy, "another orbimond-refresh has kept " + dir + " for " +
                                             std::to_string(k_lock_wait_seconds) + " seconds; this one gives up"};
        }
        usleep(100000);
    }
    return lock;
}

