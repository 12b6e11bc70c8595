/*
 * Reads a file or standard input whole into memory within a size limit, and notes which file it
 * was. Both readers check the descriptor with fstat, then use read_to_end, and clear contents on
 * failure so that a caller never gets a partial text. The identity is the device and inode, filled
 * in for regular files only.
 */
#include "common/files.h"
#include "common/files_parts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Read an open file to its end within the bound.
FileRead read_to_end(int fd, std::size_t limit, std::string* contents, std::string* problem)
{
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any byte arrived, so it is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            *problem = "cannot be read: " + system_reason();
            return FileRead::refused;
        }
        if (got == 0) {
            return FileRead::read;
        }
        // Contents can pass the limit by at most one chunk before reading stops; exactly limit
        // bytes are accepted.
        contents->append(chunk, static_cast<std::size_t>(got));
        // A file that grows while it is read, or a stream without end.
        if (contents->size() > limit) {
            *problem = "larger than " + size_text(limit);
            return FileRead::refused;
        }
    }
}

void take_identity(const struct stat& st, FileIdentity* identity)
{
    identity->exists = true;
    identity->device = st.st_dev;
    identity->inode = st.st_ino;
}

} // namespace

FileRead read_regular_file(const std::string& path, std::size_t limit, std::string* contents, std::string* problem,
                           FileIdentity* identity)
{
    contents->clear();
    problem->clear();
    // O_NONBLOCK keeps open from waiting for a writer when the path is a FIFO, which is then
    // refused as not regular.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem = system_reason();
        return FileRead::not_opened;
    }
    struct stat st {};
    FileRead result = FileRead::read;
    // The checks use the open descriptor, so they concern the very file that is read even if the
    // path is renamed meanwhile.
    if (fstat(fd, &st) != 0) {
        *problem = system_reason();
        result = FileRead::refused;
    } else if (!S_ISREG(st.st_mode)) {
        *problem = not_regular(st.st_mode);
        result = FileRead::refused;
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
        *problem = "larger than " + size_text(limit);
        result = FileRead::refused;
    }
    if (result == FileRead::read) {
        take_identity(st, identity);
        result = read_to_end(fd, limit, contents, problem);
    }
    close(fd);
    if (result != FileRead::read) {
        contents->clear();
    }
    return result;
}

FileRead read_standard_input(std::size_t limit, std::string* contents, std::string* problem, FileIdentity* identity)
{
    contents->clear();
    problem->clear();
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) != 0) {
        *problem = system_reason();
        return FileRead::not_opened;
    }
    // A pipe or terminal is read too, but identity then stays as the caller gave it.
    if (S_ISREG(st.st_mode)) {
        take_identity(st, identity);
    }
    const FileRead result = read_to_end(STDIN_FILENO, limit, contents, problem);
    if (result != FileRead::read) {
        contents->clear();
    }
    return result;
}
