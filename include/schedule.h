// The pieces of the schedule loop: the element check, the pass loop of one
// satellite and the DX distances.
#pragma once

#include <cstdio>

#include "satellites.h"

// Whether the orbit model can carry the satellite through the schedule.
//
// Given:  sat         the element record
//         start_time  the start of the schedule, day number
// Returned: false after report_error code 1 (eccentricity below 0 or from 1
//           up) or code 3 (mean motion n0 + 2 decay (t - epoch), at
//           start_time - 2.5 or start_time + 5.0, and further by three
//           periods for slow orbits, not above 0, below half its value at the
//           start, or not that of an earth satellite: perigee below the
//           earth's surface, or a semi-major axis beyond 1.5 million km; or an
//           orbit phase of a billion revolutions or more there)
bool elements_in_model(const SatElements& sat, double start_time);

// Write one line per pass of the prepared and located satellite from
// track_time on, while the rise search starts before start_time + 3.0.
//
// Given:  out         the schedule file
//         sat         the element record
//         start_time  the start of the schedule, day number
//         time_text   the 16-character date-text buffer of the schedule
//
// Notes:
// 1. A search that gives up, a pass that would be listed twice (a rise
//    before the set of the pass before) and a cleared tracking_enabled end
//    the satellite.
void schedule_passes(std::FILE* out, const SatElements& sat, double start_time, char* time_text);

// Greatest distance between two stations that both see a satellite at
// distance radius (km) from the earth's centre: the width of its coverage
// on a sphere of 6378.16 km, km.
double coverage_width(double radius);

// Distance from the station to the far edge of the coverage of a satellite
// seen at elevation_deg and slant range slant (km) at radius (km), km.
double far_edge_distance(double elevation_deg, double slant, double radius);

// Look for a pass that the rise search skipped between two times.
//
// Given:  sat       the element record
//         from      where the gap begins: the set of the pass before, or the
//                   start of the schedule
//         to        where it ends: the rise just found, or the end of the span
//         open_end  true when a pass still above the horizon at `to` counts
//                   (the end of the span rather than a found rise)
//         open_start  true when a pass already above the horizon at `from`
//                   counts (the start of the schedule, where it is the pass
//                   in progress, rather than the set of a pass)
// Returned: *up     a time inside the skipped pass, when one was found
//           true when a pass was found
//
// Notes:
// 1. Steps from `from` to `to` on the horizon test in arcs of 4 degrees of
//    motion relative to the turning earth; a skipped pass is a run of steps
//    above the horizon plane with steps below it on both sides (the tail of
//    the pass before and the beginning of the pass found are not skipped
//    passes), or open at `from` or `to` as the flags say. A run of two
//    steps or more that reaches a found rise means that rise lies late in its
//    pass (refined past the culmination of a low pass): the pass is found
//    anew from the start of the run.
// 2. Leaves the whole orbit, tracking and search state as it found it, or,
//    when a pass was found, as the steps had it at *up (prepared elements,
//    position and horizon test), so that a search goes on from there.
bool find_skipped_pass(const SatElements& sat, double from, double to, bool open_end, bool open_start,
                       double* up);

// The check the schedule loop makes for skipped passes: find_skipped_pass,
// or none (null) to list exactly what the rise search finds.
extern bool (*skipped_pass_check)(const SatElements& sat, double from, double to, bool open_end, bool open_start,
                                  double* up);
