/*
 * Splits the schedule's output: headings and pass lines go to out_ as given, notes and refusals to
 * the console.
 */
#include "common/report.h"
#include "run/run.h"

void FileSink::heading(int, const SatLabel&, const SatElements&, std::string_view lines)
{
    // Written by length, because a string_view need not end in a null character.
    std::fwrite(lines.data(), 1, lines.size(), out_);
}

void FileSink::age_note(int, const std::string& note)
{
    std::fprintf(stderr, "%s\n", note.c_str());
}

void FileSink::refusal(int, int code, const std::string& message)
{
    report_error(code, message.c_str());
}

void FileSink::pass(const SatElements&, const OrbitState&, const SchedulePass&, std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), out_);
}
