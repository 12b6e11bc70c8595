/*
 * Stages new contents beside their targets, then switches the targets over. stage_file runs once
 * per file and adds to the Staging, which commit_staging or abandon_staging then ends and empties.
 * Two records on disk go ahead of the work: a temporary is listed before it is made, and the
 * journal stands before the first target changes. Up to the journal's rename a failure is undone
 * by abandon_staging; after it the only way is forward, through roll_forward.
 */
#include "refresh/transaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "common/files.h"
#include "common/station_files.h"
#include "refresh/transaction_parts.h"

namespace {

// Random characters for a temporary's name, from the system's source.
std::string random_suffix()
{
    static const char k_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::string suffix;
    for (int i = 0; i < 10; ++i) {
        // sizeof counts the closing NUL, so one less gives the 62 characters, indexes 0 to 61.
        suffix += k_letters[source() % (sizeof k_letters - 1)];
    }
    return suffix;
}

// Add a name to the staging list and make it durable.
bool list_temporary(const std::string& directory, const std::string& temporary, std::string* problem)
{
    const std::string list = directory + "/" + staging_list_name;
    const int fd = open(list.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *problem = system_reason();
        return false;
    }
    // A path can hold any byte but NUL, a newline included, so NUL is what ends a record.
    const std::string record = temporary + '\0';
    const bool written = write_all(fd, record) && fsync(fd) == 0;
    if (!written) {
        *problem = system_reason();
        // A list left empty (a full disk) would outlast the run: it goes.
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size == 0) {
            unlink(list.c_str());
        }
    }
    close(fd);
    if (written) {
        // The open above may have made the list, and fsync of the file alone does not make its
        // name in the directory durable.
        sync_directory(directory);
    }
    return written;
}

// The file a path leads to through its links, which must be a regular
// file or not exist; its permissions for the new file.
bool target_of(const std::string& path, std::string* target, mode_t* mode, std::string* problem)
{
    struct stat st {};
    *target = path;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) == nullptr) {
            *problem = errno == ENOENT ? std::string("a link to a file that does not exist") : system_reason();
            return false;
        }
        *target = resolved;
    }
    // umask can only be read by setting it, so it is put back at once. With a mask of 022 a new
    // file gets 0644.
    const mode_t mask = umask(0);
    umask(mask);
    *mode = 0666 & ~mask;
    if (stat(target->c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            *problem = "not a regular file";
            return false;
        }
        *mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        *problem = system_reason();
        return false;
    }
    return true;
}

} // namespace

bool stage_file(Staging* staging, const std::string& path, const std::string& text, std::string* problem)
{
    std::string target;
    mode_t mode = 0;
    if (!target_of(path, &target, &mode, problem)) {
        return false;
    }
    // The journal names only files of its own directory, so that the
    // next run can refuse a journal that names any other.
    if (!same_path(directory_of(target), staging->directory)) {
        *problem = "it lies outside " + staging->directory + " (through a link or a path), and a transaction writes "
                   "only there";
        return false;
    }
    // Only a name already taken (EEXIST) is worth another random name; any other failure ends the
    // loop at once.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string temporary = directory_of(target) + "/" + temporary_prefix + random_suffix();
        if (!list_temporary(staging->directory, temporary, problem)) {
            return false;
        }
        if (write_durable(temporary, text, mode, problem)) {
            staging->files.push_back({target, temporary});
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

void abandon_staging(Staging* staging)
{
    for (const StagedFile& file : staging->files) {
        unlink(file.temporary.c_str());
    }
    staging->files.clear();
    // The list goes last: if the run ends during the removals above, it still names what is left.
    unlink((staging->directory + "/" + staging_list_name).c_str());
}

bool commit_staging(Staging* staging, std::string* problem, void (*after_journal)())
{
    std::string journal = journal_header;
    for (const StagedFile& file : staging->files) {
        // A file to be removed has an empty temporary, so its record starts with a bare NUL and
        // the fields still pair up.
        journal += file.temporary + '\0' + file.target + '\0';
    }
    const std::string dir = staging->directory;
    const std::string written = dir + "/" + journal_temporary_name;
    const std::string journal_path = dir + "/" + refresh_journal_name;
    // write_durable refuses a name that is taken, so a leftover of an ended run would block this
    // journal.
    unlink(written.c_str());
    if (!list_temporary(dir, written, problem) || !write_durable(written, journal, 0600, problem)) {
        abandon_staging(staging);
        return false;
    }
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    // A signal that comes while blocked stays pending and is delivered when the old mask is
    // restored, so a request to stop is delayed, not lost.
    sigprocmask(SIG_BLOCK, &all, &before);
    if (std::rename(written.c_str(), journal_path.c_str()) != 0) {
        *problem = system_reason();
        sigprocmask(SIG_SETMASK, &before, nullptr);
        unlink(written.c_str());
        abandon_staging(staging);
        return false;
    }
    // The journal's name has to be on disk before any target is renamed; otherwise a power cut
    // could keep some renames and lose the list of the rest.
    sync_directory(dir);
    if (after_journal != nullptr) {
        after_journal();
    }
    const bool done = roll_forward(dir, staging->files, problem);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    // Cleared also when a rename failed: the kept journal still needs those temporaries, and a
    // later abandon_staging must not find them here.
    staging->files.clear();
    return done;
}
