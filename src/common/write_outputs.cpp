#include <signal.h>

#include <cstdio>

#include "common/files.h"
#include "common/outputs.h"
#include "common/program_messages.h"

namespace {

void abandon_all(std::vector<Output>* outputs)
{
    for (Output& o : *outputs) {
        abandon_replacement(&o.file);
    }
}

} // namespace

void write_outputs(std::vector<Output>* outputs)
{
    std::string problem;
    for (Output& o : *outputs) {
        if (o.path == "-") {
            continue;
        }
        if (!begin_replacement(o.path, &o.file, &problem)) {
            abandon_all(outputs);
            throw Refusal{1, "cannot write \"" + o.path + "\": " + problem + "; nothing was written"};
        }
        std::fwrite(o.text.data(), 1, o.text.size(), o.file.out);
        if (!complete_replacement(&o.file, &problem)) {
            abandon_all(outputs);
            throw Refusal{1, "cannot write \"" + o.path + "\": " + problem + "; nothing was written"};
        }
    }
    for (const Output& o : *outputs) {
        if (o.path != "-") {
            continue;
        }
        std::fwrite(o.text.data(), 1, o.text.size(), stdout);
        // A full or closed stream shows in its error state or at its close.
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::fclose(stdout) != 0) {
            const std::string reason = system_reason();
            abandon_all(outputs);
            throw Refusal{1, "cannot write to standard output: " + reason + "; no file was replaced"};
        }
    }
    // From the first rename to the last every signal is held, so that no
    // signal leaves the page of this run beside the calendar of the last.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    std::string replaced;
    for (Output& o : *outputs) {
        if (o.path == "-") {
            continue;
        }
        if (!commit_replacement(&o.file, &problem)) {
            abandon_all(outputs);
            sigprocmask(SIG_SETMASK, &before, nullptr);
            throw Refusal{1, "cannot write \"" + o.path + "\": " + problem +
                                 (replaced.empty() ? "; nothing was written" : "; " + replaced + " was replaced")};
        }
        replaced = "\"" + o.path + "\"";
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}
