// What the files' routines share: the registry of the replacements'
// temporaries, which the signal handlers find, and the words for a file
// that is not a regular one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Make a temporary from the pattern and register it in a free slot, with
// every signal held meanwhile: one that came between the file's making and
// its registration would leave it behind. -1 with errno when it cannot be
// made, or EMFILE when every slot is taken.
int make_guarded_temporary(std::string* pattern, int* slot);

// The temporary of slot is in place or gone: no handler removes it now.
void release_pending_temporary(int slot);

// Whether slot still holds the temporary named path (after a commit the
// slot may hold another replacement's).
bool holds_pending_temporary(int slot, const std::string& path);

// A file's kind in words: "a directory", "a FIFO or pipe", ...
const char* kind_of(mode_t mode);

// "not a regular file (a directory)".
std::string not_regular(mode_t mode);

// A limit in words: "64 MiB", "1000 bytes".
std::string size_text(std::size_t bytes);
