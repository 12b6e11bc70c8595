// orbitrack: the station's files read, the passes chosen and planned, and
// the commands sent when due, or printed with --plan.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/input_text.h"
#include "common/program_messages.h"
#include "track/track.h"
#include "track/track_run.h"

namespace {

constexpr const char* k_program = "orbitrack";

// Standard output flushed; a write that failed on the way (a full device,
// a closed pipe) is refused with the system's reason.
int flushed(const char* what)
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        refuse(std::string("cannot write ") + what + " to standard output: " +
               (errno != 0 ? std::strerror(errno) : "a write failed"));
    }
    return 0;
}

int print_plan(const TrackOptions& options, const StationDirectory& s)
{
    const double year = s.place.base_year;
    const double from = day_now(year);
    const TrackPlan planned = plan_passes(options, s, from, options.hours / 24.0, guessed_antenna(options.reach), nullptr);
    for (std::size_t i = 0; i < planned.passes.size(); ++i) {
        std::printf("# %s\n", masked_text(pass_title(planned.passes[i], planned.plans[i], year)).c_str());
        for (const Command& c : planned.of_pass[i]) {
            std::printf("%s %s # %s\n", utc_text(c.t, year).c_str(), c.text.c_str(), masked_text(c.comment).c_str());
        }
    }
    return flushed("the plan");
}

int run(int argc, char** argv)
{
    const TrackOptions options = read_track_options(argc, argv);
    if (!options.answer.empty()) {
        std::fputs(options.answer.c_str(), stdout);
        return flushed("the answer");
    }
    StationDirectory s = read_track_station(options);
    if (options.plan) {
        program_warnings(k_program, lines_left_out(s));
        return print_plan(options, s);
    }
    return track_passes(options, std::move(s));
}

} // namespace

int orbitrack(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const Refusal& refusal) {
        return answer_refusal(k_program, refusal);
    }
}
