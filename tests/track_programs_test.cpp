// What happens at AOS and LOS, and the station at a glance: the programs
// orbitrack runs for each worked pass (the example recorder with a
// stand-in arecord; a program that rambles, outstays its pass and fails),
// and the status file and page it writes while it runs, the file read by
// Python's json module, the page laid out in headless Chromium.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support.h"
#include "track_support.h"

namespace {

// SO-50 over the station: AOS 09:57:48.3, LOS 10:09:11.1 (orbitrack --plan).
const char* const k_in_pass = "2018-01-21 09:58:00";
const char* const k_near_los = "2018-01-21 10:09:04";

// A stand-in arecord on PATH: it writes how it was started to its last
// argument, then records nothing until INT or TERM, which it writes there
// too.
void add_stand_in_recorder(const std::string& dir)
{
    run_shell_in(dir, "mkdir -p bin");
    write_text_file(dir + "/bin/arecord", "#!/bin/sh\nfor last; do :; done\necho \"started $*\" > \"$last\"\n"
                                          "trap 'echo stopped >> \"$last\"; exit 0' INT TERM\n"
                                          "while :; do sleep 0.1; done\n");
    run_shell_in(dir, "chmod +x bin/arecord");
}

} // namespace

// The example programs record the pass: record-pass-start at AOS starts
// arecord for it, named by the pass's identity, and record-pass-stop at
// LOS ends it, so that it closes its file.
TEST(TrackPrograms, TheExampleRecorder)
{
    const std::string dir = track_station();
    add_stand_in_recorder(dir);
    const std::string examples = std::string(ORBIMOND_SOURCE_DIR) + "/examples/";
    const TrackRun run = run_tracker(dir, "PATH=\"$PWD/bin:$PATH\" " + clock_at(k_near_los),
                                     "--at-aos '" + examples + "record-pass-start' --at-los '" + examples +
                                         "record-pass-stop' SO-50",
                                     "sleep 9; ls recordings; cat recordings/*.wav");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.output.find(".2-SO-50.wav\nstarted -q -f S16_LE -r 48000 -c 1 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nstopped\n"), std::string::npos) << run.output << run.log;
    EXPECT_NE(run.log.find("orbitrack: the AOS program: recording SO-50 (436795000 downlink Hz) to "), std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("orbitrack: the LOS program: recording of SO-50 stopped"), std::string::npos) << run.log;
}

// A pass in progress runs its AOS program at once, with the pass in its
// environment; its output is logged, 20 lines and a count; still running
// at LOS it is sent TERM, and its status is logged, as the LOS program's
// is. TERM to orbitrack ends the programs too, within a second.
TEST(TrackPrograms, WhatTheProgramsGetAndWhatTheyAreGiven)
{
    const std::string dir = track_station();
    write_text_file(dir + "/at-aos", "#!/bin/sh\nenv | grep ^ORBITRACK_ | sort > \"aos-env-$$\"\n"
                                     "trap 'echo ended > aos-ended; exit 3' TERM\n"
                                     "i=0; while [ $i -lt 30 ]; do echo \"line $i\"; i=$((i + 1)); done\n"
                                     "while :; do sleep 0.1; done\n");
    write_text_file(dir + "/at-los", "#!/bin/sh\necho \"LOS of $ORBITRACK_SATELLITE\"\nexit 4\n");
    ASSERT_EQ(run_shell_in(dir, "chmod +x at-aos at-los").status, 0);
    const std::string programs = "--at-aos ./at-aos --at-los ./at-los SO-50";

    // Ended with orbitrack: TERM in the middle of the pass.
    const TrackRun ended = run_tracker(dir, clock_at(k_in_pass), programs, "sleep 2");
    EXPECT_EQ(ended.status, 0) << ended.log;
    EXPECT_LT(ended.ended_ms, 1000) << ended.log;
    EXPECT_EQ(read_text_file(dir + "/aos-ended"), "ended\n") << ended.log;
    const std::string env = run_shell_in(dir, "cat aos-env-*; rm -f aos-env-* aos-ended").output;
    const std::size_t chosen = ended.log.find("pass chosen: SO-50: AOS ");
    ASSERT_NE(chosen, std::string::npos) << ended.log;
    const std::string aos = ended.log.substr(chosen + 24, 22);
    const std::string los = ended.log.substr(chosen + 24 + 22 + 6, 22);
    const std::string station = run_shell_in(dir, "pwd").output;
    EXPECT_EQ(env, "ORBITRACK_AOS=" + aos + "\nORBITRACK_CATALOGUE=27607\nORBITRACK_DOWNLINK_HZ=436795000\n"
                   "ORBITRACK_EVENT=aos\nORBITRACK_LOS=" + los + "\nORBITRACK_MAX_ELEVATION=12.3\n"
                   "ORBITRACK_PASS=81131.2-SO-50\nORBITRACK_SATELLITE=SO-50\nORBITRACK_STATION=" + station +
                   "ORBITRACK_UPLINK_HZ=145850000\n")
        << ended.log;

    // Through LOS.
    const TrackRun through = run_tracker(dir, clock_at(k_near_los), programs, "sleep 9");
    EXPECT_EQ(through.status, 0) << through.log;
    EXPECT_EQ(occurrences(through.log, "orbitrack: the AOS program: line "), 20) << through.log;
    // Ten lines and more (the shell may say its sleep was ended).
    const std::size_t more = through.log.find("orbitrack: the AOS program: 1");
    ASSERT_NE(more, std::string::npos) << through.log;
    EXPECT_EQ(through.log.find(" more lines not logged", more), more + 30) << through.log;
    EXPECT_NE(through.log.find("orbitrack: the AOS program ended with status 3"), std::string::npos) << through.log;
    EXPECT_NE(through.log.find("orbitrack: the LOS program: LOS of SO-50\n"), std::string::npos) << through.log;
    EXPECT_NE(through.log.find("orbitrack: the LOS program ended with status 4"), std::string::npos) << through.log;
    EXPECT_LT(through.log.find("LOS of SO-50;"), through.log.find("the AOS program ended with status 3")) << through.log;
}

// The status for other programs: a JSON object written whole every second
// in a pass, as Python's json module reads it; and the page, laid out
// in headless Chromium at 320 to 2560 px, light and dark, with nothing
// beyond the window and nothing from outside.
TEST(TrackPrograms, TheStatusFileAndPage)
{
    const std::string dir = track_station();
    Daemon rotctld("rotctld");
    Daemon rigctld("rigctld");
    const TrackRun run = run_tracker(
        dir, clock_at(k_in_pass),
        "--rotator 127.0.0.1:" + std::to_string(rotctld.port) + " --radio 127.0.0.1:" + std::to_string(rigctld.port) +
            " --az-range 0,450 --status status.json --status-page status.html SO-50",
        "sleep 4.5; python3 -c '\n"
        "import json\n"
        "s = json.load(open(\"status.json\"))\n"
        "assert list(s) == [\"time\", \"station\", \"pass\", \"rotator\", \"radio\", \"next\"], list(s)\n"
        "assert s[\"station\"] == {\"name\": \"HOME\", \"latitude\": 48.1, \"longitude\": 11.6}, s[\"station\"]\n"
        "p = s[\"pass\"]\n"
        "assert p[\"satellite\"] == \"SO-50\" and p[\"catalogue\"] == \"27607\" and p[\"identity\"] == \"81131.2-SO-50\", p\n"
        "assert p[\"aos\"] < s[\"time\"] < p[\"los\"], (p, s[\"time\"])\n"
        "r = s[\"rotator\"]\n"
        "assert r[\"link\"] == \"connected\", r\n"
        "assert 0 <= r[\"commanded\"][\"azimuth\"] <= 450 and 0 <= r[\"commanded\"][\"elevation\"] <= 90, r\n"
        "assert abs(r[\"satellite\"][\"elevation\"] - r[\"commanded\"][\"elevation\"]) < 2, r\n"
        "assert r[\"reported\"] is not None, r\n"
        "d = s[\"radio\"]\n"
        "assert abs(d[\"downlink_hz\"] - 436.795e6) < 12000 and abs(d[\"uplink_hz\"] - 145.85e6) < 12000, d\n"
        "assert 1 <= len(s[\"next\"]) <= 5 and all(n[\"aos\"] > s[\"time\"] for n in s[\"next\"]), s[\"next\"]\n"
        "print(\"status read\")'");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.output.find("status read\n"), std::string::npos) << run.output;
    EXPECT_EQ(run_shell_in(dir, "ls -a | grep orbitrack-").output, ""); // no temporary left

    ASSERT_EQ(run_shell_in(".", "command -v chromium").status, 0) << "Debian's chromium is needed: apt-get install chromium";
    ASSERT_EQ(run_shell_in(dir, "cp '" + std::string(ORBIMOND_SOURCE_DIR) + "/tests/browser/status_harness.html' .").status,
              0);
    const std::string chromium = "chromium --headless --no-sandbox --disable-gpu --disable-dev-shm-usage "
                                 "--hide-scrollbars --allow-file-access-from-files --virtual-time-budget=3000";
    const std::string kept = std::string(ORBIMOND_BINARY_DIR) + "/screenshots";
    for (const char* look : {"", "--force-dark-mode"}) {
        SCOPED_TRACE(look);
        const ProcessResult dom =
            run_shell_in(dir, chromium + " " + look + " --dump-dom status_harness.html 2>/dev/null");
        const std::size_t at = dom.output.find("<pre id=\"result\">");
        ASSERT_NE(at, std::string::npos) << dom.output.substr(0, 2000);
        EXPECT_EQ(dom.output.substr(at + 17, dom.output.find("</pre>", at) - at - 17), "ALL OK");
        for (const char* width : {"390", "1400"}) {
            const std::string png = std::string("status-") + width + (*look != '\0' ? "-dark" : "") + ".png";
            EXPECT_EQ(run_shell_in(dir, "mkdir -p '" + kept + "' && " + chromium + " " + look + " --window-size=" +
                                            width + ",900 --screenshot=" + png + " status.html 2>/dev/null && cp " +
                                            png + " '" + kept + "/'")
                          .status,
                      0);
        }
    }
}
