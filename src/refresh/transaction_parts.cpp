/*
 * Does the disk work of a transaction: contents are written and synced under a new name, renamed
 * over their targets, and the directories synced after that. roll_forward can be repeated on the
 * same list, because a temporary that is gone counts as already renamed.
 */
#include "refresh/transaction_parts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/files.h"
#include "common/station_files.h"

bool write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so one is given for the caller's reason.
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void sync_directory(const std::string& directory)
{
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool write_durable(const std::string& path, const std::string& text, mode_t mode, std::string* problem)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *problem = system_reason();
        return false;
    }
    // fchmod sets the exact mode, which the umask would cut if it were passed to open.
    bool written = fchmod(fd, mode) == 0 && write_all(fd, text) && fsync(fd) == 0;
    if (!written) {
        *problem = system_reason();
    }
    // close can report a late write error; it counts only when nothing failed before, so the first
    // reason stays.
    if (close(fd) != 0 && written) {
        *problem = system_reason();
        written = false;
    }
    if (!written) {
        unlink(path.c_str());
    }
    return written;
}

bool roll_forward(const std::string& directory, const std::vector<StagedFile>& files, std::string* problem)
{
    bool all = true;
    // A failed rename does not stop the others; it only keeps the journal, and the next run tries
    // what is left.
    for (const StagedFile& file : files) {
        if (file.temporary.empty()) {
            unlink(file.target.c_str()); // a file the transaction removes
        } else if (struct stat st {}; lstat(file.temporary.c_str(), &st) == 0 && std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            *problem = "cannot rename \"" + file.temporary + "\" to \"" + file.target + "\": " + system_reason();
            all = false;
        }
    }
    // The renames must be durable before the journal goes, or a power cut could lose both.
    for (const StagedFile& file : files) {
        sync_directory(directory_of(file.target));
    }
    if (!all) {
        return false;
    }
    unlink((directory + "/" + refresh_journal_name).c_str());
    unlink((directory + "/" + staging_list_name).c_str());
    sync_directory(directory);
    return true;
}

