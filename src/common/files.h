// The files the programs read and replace. Inputs are read whole, from
// regular files only and within a bound; an output is written to a
// temporary file beside its target and renamed over it only when complete
// and on disk, so that a failure or an interrupt leaves the old file as it
// was.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Which file a path names, through any link: device and inode.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// The identity of the file at path (links followed); exists is false when
// there is none.
FileIdentity identity_of(const std::string& path);

// True when both name one existing file.
bool same_file(const FileIdentity& a, const FileIdentity& b);

enum class FileRead {
    read,       // *contents holds the file
    not_opened, // the file cannot be opened (*problem: the system's reason)
    refused,    // not a regular file, larger than the bound, or unreadable
};

// Read the regular file at path whole.
//
// Given:  path   the file
//         limit  the most bytes a file of its kind can hold
// Returned: *contents  the file's bytes
//           *problem   why it was not read: "not a regular file (a
//                      directory)", "larger than 1 MiB", or the reason
//           *identity  the file read
//
// Notes:
// 1. The file is opened without waiting, so a FIFO is refused at once
//    instead of blocking the run.
FileRead read_regular_file(const std::string& path, std::size_t limit, std::string* contents, std::string* problem,
                           FileIdentity* identity);

// Read standard input whole, within the bound, as read_regular_file reads a
// file; *identity is the file on standard input when that is a regular file.
FileRead read_standard_input(std::size_t limit, std::string* contents, std::string* problem, FileIdentity* identity);

// Where a path leads: the file a link names, else the path with its
// directory resolved through links; empty when the directory does not exist.
std::string resolved_path(const std::string& path);

// True when both paths lead to one place, whether a file is there or not.
bool same_path(const std::string& a, const std::string& b);

// An input a program has read: the path it was read by and the file read.
struct ReadInput {
    std::string path;
    FileIdentity identity;
};

// The input that an output path would write over, known by the file's
// identity (any link or path to it) or by the place the path leads to
// (a file not there yet; an input without a path, standard input, by its
// identity alone); nullptr when it names none.
const ReadInput* input_under(const std::string& output, const std::vector<ReadInput>& inputs);

// A file being replaced: its target, and the temporary file beside it
// that takes its place when complete.
struct Replacement {
    std::string target;
    std::string temporary;
    std::FILE* out = nullptr;
    bool replaces_a_file = false; // a file stood at the target when it began
    int slot = -1;                // where the end of the process finds the temporary
};

// Open a temporary file beside the target of path for writing.
//
// Returned: *r; false with *problem (the reason) when it cannot be made
//
// Notes:
// 1. A link is followed to the file it names, which is the one replaced (the
//    link stays). An existing target must be a regular file.
// 2. The new file gets the old file's permissions, or those a newly created
//    file gets.
// 3. The temporary is named ".orbimond-" and six random characters, in the
//    target's directory.
// 4. Until the replacement is finished or abandoned, the end of the
//    process (exit, or any signal that ends it, SIGKILL aside) removes the
//    temporary; the handlers are in place, and every signal held, before
//    the temporary is made, until it is registered. Up to four replacements
//    may be open at once. SIGPIPE and SIGXFSZ are ignored meanwhile, so that a write
//    to a closed pipe or past a file-size limit fails and is reported
//    instead of ending the process.
bool begin_replacement(const std::string& path, Replacement* r, std::string* problem);

// The two halves of finish_replacement, for outputs that are put in place
// together: complete flushes the temporary to disk and closes it (on a
// failure it is removed, as abandon does); commit renames it over the
// target.
bool complete_replacement(Replacement* r, std::string* problem);
bool commit_replacement(Replacement* r, std::string* problem);

// Flush the temporary to disk, close it and rename it over the target.
// False with *problem (the reason, and "; the old file is kept" when there
// was one) when that fails; the temporary is then removed and the target
// is as it was.
bool finish_replacement(Replacement* r, std::string* problem);

// Close and remove the temporary; the target stays as it was.
void abandon_replacement(Replacement* r);

// The directory part of a path: "." for a bare name, "/" for one at the root.
std::string directory_of(const std::string& path);

// The system's reason for the last failure, errno's text.
std::string system_reason();
