// The outputs of one run, put in place as one: orbisky's page, calendar and
// files for scripts.
#pragma once

#include <string>
#include <vector>

#include "common/files.h"

// One output and the replacement that takes its place; the path "-" is
// standard output.
struct Output {
    std::string path;
    std::string text;
    Replacement file;
};

// Write the outputs so that a failure changes none of them: each file is
// written whole to its temporary and standard output is written before any
// file is put in place; only then are the files renamed over their
// targets, every signal held from the first rename to the last, so that no
// signal leaves the page of this run beside the calendar of the last.
// A failure throws Refusal (status 1) saying what was replaced, if any.
void write_outputs(std::vector<Output>* outputs);
