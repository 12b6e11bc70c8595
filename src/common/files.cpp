#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// The temporaries of the replacements in progress, for the handlers that
// remove them when the process ends early. Plain buffers: a signal handler
// may only read them.
constexpr int k_most_pending = 4; // replacements open at one time (orbisky's four outputs)
char pending_temporary[k_most_pending][PATH_MAX + 32];

bool any_pending()
{
    for (const char* name : pending_temporary) {
        if (name[0] != '\0') {
            return true;
        }
    }
    return false;
}

void remove_pending_temporaries()
{
    for (char* name : pending_temporary) {
        if (name[0] != '\0') {
            unlink(name);
            name[0] = '\0';
        }
    }
}

// A signal that ends the process: remove the temporaries, then end the
// process as the signal would have.
void end_on_signal(int signal_number)
{
    for (const char* name : pending_temporary) {
        if (name[0] != '\0') {
            unlink(name);
        }
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Every signal whose default action ends the process (SIGKILL and SIGSTOP
// cannot be caught). A signal the process was started with ignored, as
// nohup does for SIGHUP, stays ignored.
void catch_ending_signals()
{
    const int ending[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
                          SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
                          SIGVTALRM, SIGPROF, SIGIO, SIGSYS,
#ifdef SIGPWR
                          SIGPWR,
#endif
#ifdef SIGSTKFLT
                          SIGSTKFLT,
#endif
    };
    struct sigaction action {};
    action.sa_handler = end_on_signal;
    sigemptyset(&action.sa_mask);
    auto catch_signal = [&action](int s) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
            sigaction(s, &action, nullptr);
        }
    };
    for (int s : ending) {
        catch_signal(s);
    }
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
        catch_signal(s);
    }
}

// While the temporary is written, a closed pipe on standard output (a
// message at a pause) and a file-size limit make a write fail instead of
// ending the process, so that the failure is reported and the old file kept.
struct sigaction pipe_before {};
struct sigaction size_before {};

void ignore_write_signals()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &pipe_before);
    sigaction(SIGXFSZ, &ignore, &size_before);
}

void restore_write_signals()
{
    sigaction(SIGPIPE, &pipe_before, nullptr);
    sigaction(SIGXFSZ, &size_before, nullptr);
}

// The handlers, once, before the first temporary is made.
void install_guards()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        std::atexit(remove_pending_temporaries);
        catch_ending_signals();
    }
}

// Make a temporary from the pattern and register it in a free slot, with
// every signal held meanwhile: one that came between the file's making and
// its registration would leave it behind. -1 with errno when it cannot be
// made, or EMFILE when every slot is taken.
int make_guarded_temporary(std::string* pattern, int* slot)
{
    install_guards();
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    *slot = -1;
    for (int i = 0; i < k_most_pending && *slot < 0; ++i) {
        *slot = pending_temporary[i][0] == '\0' ? i : -1;
    }
    int fd = -1;
    if (*slot < 0) {
        errno = EMFILE;
    } else if ((fd = mkstemp(pattern->data())) >= 0) {
        if (!any_pending()) {
            ignore_write_signals();
        }
        std::snprintf(pending_temporary[*slot], sizeof pending_temporary[*slot], "%s", pattern->c_str());
    }
    const int saved = errno;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = saved;
    return fd;
}

void release_pending_temporary(int slot)
{
    if (slot >= 0 && pending_temporary[slot][0] != '\0') {
        pending_temporary[slot][0] = '\0';
        if (!any_pending()) {
            restore_write_signals();
        }
    }
}

const char* kind_of(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO or pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a plain file";
}

std::string not_regular(mode_t mode)
{
    return std::string("not a regular file (") + kind_of(mode) + ")";
}

std::string size_text(std::size_t bytes)
{
    return bytes % (1024 * 1024) == 0 ? std::to_string(bytes / (1024 * 1024)) + " MiB"
                                      : std::to_string(bytes) + " bytes";
}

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

std::string directory_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string system_reason()
{
    return std::strerror(errno);
}

FileIdentity identity_of(const std::string& path)
{
    FileIdentity id;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    return id;
}

bool same_file(const FileIdentity& a, const FileIdentity& b)
{
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

namespace {

// Read an open file to its end within the bound.
FileRead read_to_end(int fd, std::size_t limit, std::string* contents, std::string* problem)
{
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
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
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem = system_reason();
        return FileRead::not_opened;
    }
    struct stat st {};
    FileRead result = FileRead::read;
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
    if (S_ISREG(st.st_mode)) {
        take_identity(st, identity);
    }
    const FileRead result = read_to_end(STDIN_FILENO, limit, contents, problem);
    if (result != FileRead::read) {
        contents->clear();
    }
    return result;
}

std::string resolved_path(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (realpath(directory_of(path).c_str(), resolved) == nullptr) {
        return "";
    }
    return std::string(resolved) + (std::string(resolved) == "/" ? "" : "/") + name;
}

bool same_path(const std::string& a, const std::string& b)
{
    const std::string resolved_a = resolved_path(a);
    return !resolved_a.empty() && resolved_a == resolved_path(b);
}

const ReadInput* input_under(const std::string& output, const std::vector<ReadInput>& inputs)
{
    const FileIdentity target = identity_of(output);
    for (const ReadInput& input : inputs) {
        if (same_file(target, input.identity) || (!input.path.empty() && same_path(output, input.path))) {
            return &input;
        }
    }
    return nullptr;
}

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
    if (r->slot >= 0 && r->temporary == pending_temporary[r->slot]) {
        unlink(r->temporary.c_str());
        release_pending_temporary(r->slot);
    }
}
