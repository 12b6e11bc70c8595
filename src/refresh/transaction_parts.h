// The pieces of a transaction (transaction.h) that its routines share.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "refresh/transaction.h"

// In the journal's directory: the list of temporaries made (each name
// ended by a NUL), and the journal while it is written.
inline constexpr const char* staging_list_name = ".orbimond-refresh.staging";
inline constexpr const char* journal_temporary_name = ".orbimond-refresh.journal.new";

// The start of a temporary's name beside its target.
inline constexpr const char* temporary_prefix = ".orbimond-refresh-";

// The journal's first line; the renames follow as temporary and target,
// each ended by a NUL.
inline constexpr const char* journal_header = "orbimond-refresh journal 1\n";

// Write all of text to fd, a write interrupted taken up again; false with
// errno when it fails.
bool write_all(int fd, const std::string& text);

// Make the names in a directory durable.
void sync_directory(const std::string& directory);

// Make a new file at path (none may stand there) with text and mode, and
// make it durable; false with *problem, nothing left, when it fails.
bool write_durable(const std::string& path, const std::string& text, mode_t mode, std::string* problem);

// Rename each file's temporary that is still there over its target (a
// file without a temporary is removed), make
// the renames durable, then remove the journal and the staging list of
// directory. False with *problem when a rename fails (the journal is then
// kept for the next run).
bool roll_forward(const std::string& directory, const std::vector<StagedFile>& files, std::string* problem);
