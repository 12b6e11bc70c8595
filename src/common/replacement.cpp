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

// The file a path names through its links; the path itself when there is
// none yet.
bool resolve_target(const std::string& path, std::string* target, std::string* problem)
{
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0) {
        if (errno == ENOENT) {
            *target = path;
            return true;
        }
        *problem = system_reason();
        return false;
    }
    if (!S_ISLNK(link.st_mode)) {
        *target = path;
        return true;
    }
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        // A link into /proc (/dev/stdout) can name a pipe, which has no path.
        struct stat st {};
        if (errno == ENOENT && stat(path.c_str(), &st) == 0) {
            *problem = not_regular(st.st_mode);
        } else {
            *problem = errno == ENOENT ? std::string("a link to a file that does not exist") : system_reason();
        }
        return false;
    }
    *target = resolved;
    return true;
}

// The permissions a file created now gets.
mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Make the rename itself durable: sync the directory that holds it.
void sync_directory_of(const std::string& path)
{
    const std::string dir = directory_of(path);
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

bool begin_replacement(const std::string& path, Replacement* r, std::string* problem)
{
    *r = Replacement{};
    if (!resolve_target(path, &r->target, problem)) {
        return false;
    }
    mode_t mode = new_file_mode();
    struct stat st {};
    if (stat(r->target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            *problem = not_regular(st.st_mode);
            return false;
        }
        mode = st.st_mode & 07777;
        r->replaces_a_file = true;
    }
    // A short name of its own, so that any name the target may have works.
    std::string name = directory_of(r->target) + "/.orbimond-XXXXXX";
    const int fd = make_guarded_temporary(&name, &r->slot);
    if (fd < 0) {
        *problem = system_reason();
        return false;
    }
    r->temporary = name;
    fchmod(fd, mode);
    r->out = fdopen(fd, "w");
    if (r->out == nullptr) {
        *problem = system_reason();
        close(fd);
        abandon_replacement(r);
        return false;
    }
    return true;
}

bool complete_replacement(Replacement* r, std::string* problem)
{
    // A write that failed earlier left its reason in errno, as a failing
    // flush does now.
    bool written = std::ferror(r->out) == 0 && std::fflush(r->out) == 0;
    if (!written) {
        *problem = errno != 0 ? system_reason() : std::string("a write failed");
    } else if (fsync(fileno(r->out)) != 0) {
        *problem = system_reason();
        written = false;
    }
    const bool closed = std::fclose(r->out) == 0;
    r->out = nullptr;
    if (written && !closed) {
        *problem = system_reason();
        written = false;
    }
    if (!written) {
        abandon_replacement(r);
        if (r->replaces_a_file) {
            *problem += "; the old file is kept";
        }
    }
    return written;
}

bool commit_replacement(Replacement* r, std::string* problem)
{
    if (std::rename(r->temporary.c_str(), r->target.c_str()) != 0) {
        *problem = system_reason();
        abandon_replacement(r);
        if (r->replaces_a_file) {
            *problem += "; the old file is kept";
        }
        return false;
    }
    release_pending_temporary(r->slot);
    sync_directory_of(r->target);
    return true;
}

bool finish_replacement(Replacement* r, std::string* problem)
{
    return complete_replacement(r, problem) && commit_replacement(r, problem);
}

void abandon_replacement(Replacement* r)
{
    if (r->out != nullptr) {
        std::fclose(r->out);
        r->out = nullptr;
    }
    // Only while the temporary is still this replacement's: after a commit
    // its slot may hold another's.
    if (holds_pending_temporary(r->slot, r->temporary)) {
        unlink(r->temporary.c_str());
        release_pending_temporary(r->slot);
    }
}
