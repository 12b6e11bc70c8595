// Element sets in two-line form, their conversion to element-file entries,
// and the tle2kepc command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "convert/element_sets.h"
#include "elements/satellites.h"
#include "test_support.h"

namespace {

const std::string k_iss_1 = "1 25544U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9992";
const std::string k_iss_2 = "2 25544  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95614";

// The line with its checksum column set to match.
std::string with_checksum(std::string line)
{
    int sum = 0;
    for (std::size_t i = 0; i < 68; ++i) {
        sum += (line[i] >= '0' && line[i] <= '9') ? line[i] - '0' : (line[i] == '-' ? 1 : 0);
    }
    // Characters are indexed without a length check, so the line passed in must have its full 69.
    // Whatever stood in the last column is overwritten and plays no part in the sum.
    line[68] = static_cast<char>('0' + sum % 10);
    return line;
}

// Line 1 of the ISS set with another epoch in columns 19 to 32.
std::string iss_line_1_at(const std::string& epoch)
{
    std::string line = k_iss_1;
    // Offset 18 is column 19, since the string counts from 0. The epoch must be exactly 14
    // characters, as in "16366.50000000"; a shorter or longer one would shift the later fields and
    // move the checksum out of its column.
    line.replace(18, 14, epoch);
    return with_checksum(line);
}

// The sound sets of a text; *problem is the first rejected set's problem.
std::vector<ElementSet> read_sets(const std::string& text, std::string* problem)
{
    // A fresh file for each call keeps sets and rejections of one text out of the next. *problem
    // is overwritten even on success, with an empty string, so callers can reuse one variable in a
    // loop.
    ElementSetFile file;
    read_element_sets(text, "sets.tle", &file);
    *problem = file.rejected.empty() ? "" : file.rejected[0].problem;
    return file.sets;
}

std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Expects text with bare newlines; text already in the CR LF form would end up with two
        // carriage returns for each line.
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

// The same text without its name lines.
std::string two_line_form(const std::string& three_line)
{
    std::string out;
    std::size_t at = 0;
    while (at < three_line.size()) {
        // When the last line has no newline, end is npos and end - at is a huge count, which
        // substr cuts to what is left. The step at the bottom of the loop then sets at to the size
        // and ends it.
        std::size_t end = three_line.find('\n', at);
        const std::string line = three_line.substr(at, end - at);
        // rfind with position 0 looks only at the start of the line, so this is a "begins with"
        // check. It keeps element lines by their leading digit and blank, which also drops names
        // in the "0 NAME" form.
        if (line.rfind("1 ", 0) == 0 || line.rfind("2 ", 0) == 0) {
            out += line + "\n";
        }
        at = end == std::string::npos ? three_line.size() : end + 1;
    }
    return out;
}

} // namespace

TEST(ElementSets, FieldsOfARealSet)
{
    // The expected values show how the packed columns are read: "98067A" becomes 1998-067A,
    // "38550-4" is 0.38550e-4, "0003646" has an implied point in front, and "95614" is revolution
    // 9561 followed by check digit 4. The numbers are compared exactly, so each field must parse
    // to the same double as the literal.
    std::string problem;
    const auto sets = read_sets("ISS (ZARYA)\n" + k_iss_1 + "\n" + k_iss_2 + "\n", &problem);
    // The fatal form of the check matters here: sets[0] is used below and does not exist if the
    // set was rejected.
    ASSERT_EQ(problem, "");
    ASSERT_EQ(sets.size(), 1u);
    const ElementSet& s = sets[0];
    EXPECT_EQ(s.name, "ISS (ZARYA)");
    EXPECT_EQ(s.catalogue, 25544);
    EXPECT_EQ(s.designator, "1998-067A");
    EXPECT_EQ(s.epoch_year, 2018);
    EXPECT_EQ(s.epoch_day, 20.89808844);
    EXPECT_EQ(s.first_derivative, 0.00002078);
    EXPECT_EQ(s.second_derivative, 0.0);
    EXPECT_EQ(s.drag, 0.38550e-4);
    EXPECT_EQ(s.element_number, 999);
    EXPECT_EQ(s.inclination, 51.6424);
    EXPECT_EQ(s.raan, 32.9776);
    EXPECT_EQ(s.eccentricity, 0.0003646);
    EXPECT_EQ(s.arg_perigee, 28.7227);
    EXPECT_EQ(s.mean_anomaly, 39.5332);
    EXPECT_EQ(s.mean_motion, 15.54190080);
    EXPECT_EQ(s.revolution, 9561);
}

// The bundled sets in every layout convert and read back through the
// program's element reader to the same numbers.
TEST(ElementSets, ConvertAndReadBack)
{
    const std::string three_line = read_text_file(data_path("amateur-2018.tle"));
    std::string zero_names;
    std::string lone_cr = three_line;
    // Builds a third line ending, a carriage return alone, which the reader must accept as well as
    // LF and CR LF.
    std::replace(lone_cr.begin(), lone_cr.end(), '\n', '\r');
    for (const auto& layout : {three_line, crlf(three_line), lone_cr, two_line_form(three_line),
                               crlf(two_line_form(three_line))}) {
        std::string problem;
        std::vector<ElementSet> sets = read_sets(layout, &problem);
        ASSERT_EQ(problem, "");
        ASSERT_EQ(sets.size(), 16u);
        // The bundled file has 16 sets, but an element file holds at most 14 entries, as do the
        // arrays below, so the last two are dropped after the count has been checked.
        sets.resize(14);

        SatElements expected[14];
        SatLabel labels[14];
        std::string file;
        for (int i = 0; i < 14; ++i) {
            // Base year 126 means 2026, so these 2018 epochs become day numbers far below zero.
            // The round trip therefore also covers negative epochs, while extra_word_2 is still
            // expected to be 2018.
            element_set_to_entry(sets[static_cast<std::size_t>(i)], 126, &expected[i], &labels[i]);
            file += format_element_entry(expected[i], labels[i]);
        }
        // The entries are joined into one text and read back with CR LF endings, whatever layout
        // the sets came in, so the element reader has to cope with those too.
        SatelliteTables satellites = read_element_text(crlf(file), &problem);
        ASSERT_EQ(problem, "");
        ASSERT_EQ(satellites.sat_rows_read, 14);
        for (int i = 0; i < 14; ++i) {
            SCOPED_TRACE(labels[i].name);
            EXPECT_STREQ(satellites.sat_labels[i].name, labels[i].name);
            EXPECT_STREQ(satellites.sat_labels[i].second_line, labels[i].second_line);
            // Both arrays list the same eleven fields in the same order, because they are compared
            // by index and a failure prints only that index. A field added to one must go at the
            // same place in the other. Equality is exact, so the written text has to carry enough
            // digits to give back the same doubles.
            const double got[11] = {satellites.sat_elements[i].epoch,       satellites.sat_elements[i].inclination,
                                    satellites.sat_elements[i].raan,        satellites.sat_elements[i].eccentricity,
                                    satellites.sat_elements[i].arg_perigee, satellites.sat_elements[i].mean_anomaly_epoch,
                                    satellites.sat_elements[i].mean_motion, satellites.sat_elements[i].decay,
                                    satellites.sat_elements[i].spare_1,     satellites.sat_elements[i].spare_2,
                                    satellites.sat_elements[i].spare_3};
            const double want[11] = {expected[i].epoch,       expected[i].inclination,        expected[i].raan,
                                     expected[i].eccentricity, expected[i].arg_perigee,       expected[i].mean_anomaly_epoch,
                                     expected[i].mean_motion, expected[i].decay,              expected[i].spare_1,
                                     expected[i].spare_2,     expected[i].spare_3};
            for (int k = 0; k < 11; ++k) {
                EXPECT_EQ(got[k], want[k]) << k;
            }
            EXPECT_EQ(satellites.sat_elements[i].epoch_orbit, expected[i].epoch_orbit);
            EXPECT_STREQ(satellites.sat_elements[i].extra_text, expected[i].extra_text);
            EXPECT_EQ(satellites.sat_elements[i].extra_word_1, expected[i].extra_word_1);
            EXPECT_EQ(satellites.sat_elements[i].extra_word_2, 2018);
        }
    }
}

// A bulletin: prose before, between and after the sets, and a bad set
// among good ones. The good sets are read, the bad one is rejected with its
// line, and the prose is counted.
TEST(ElementSets, BulletinWithProseAndABadSet)
{
    std::string bad = k_iss_2;
    // The true check digit is 4, so 5 makes the line fail on its checksum and on nothing else.
    bad[68] = '5';
    const std::string text = "Keplerian elements for the week\nissued by the amateur service\n\n"
                             "ISS\n" + k_iss_1 + "\n" + k_iss_2 + "\n\nnext:\n\nBAD ISS\n" + k_iss_1 + "\n" +
                             bad + "\n" + k_iss_1 + "\n" + k_iss_2 + "\nend of bulletin\n";
    ElementSetFile file;
    read_element_sets(text, "sets.tle", &file);
    ASSERT_EQ(file.sets.size(), 2u);
    EXPECT_EQ(file.sets[0].name, "ISS");
    EXPECT_EQ(file.sets[1].name, "25544"); // a two-line set after the bad one
    ASSERT_EQ(file.rejected.size(), 1u);
    EXPECT_EQ(file.rejected[0].line_number, 10);
    EXPECT_EQ(file.rejected[0].catalogue, 25544);
    EXPECT_EQ(file.rejected[0].name, "BAD ISS");
    EXPECT_EQ(file.rejected[0].problem, "sets.tle: line 12: checksum 5 does not match the line, whose sum is 4");
    EXPECT_EQ(file.stray_lines, 4);
    EXPECT_EQ(file.first_stray_line, 1);
}

TEST(ElementSets, LeapYearEpochDay366)
{
    // 2016 has 366 days, so noon on its last day is a valid epoch. The same day in 2018 is refused
    // in BadSetsAreRefusedWithTheirLine, and the two cases together pin the leap year rule.
    std::string line_1 = iss_line_1_at("16366.50000000");
    std::string problem;
    const auto sets = read_sets("ISS\n" + line_1 + "\n" + k_iss_2 + "\n", &problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].epoch_year, 2016);
    EXPECT_EQ(sets[0].epoch_day, 366.5);
}

TEST(ElementSets, NameLinesWithAndWithoutZero)
{
    std::string problem;
    // The first name has a leading "0 " and trailing blanks, both of which must go. The second set
    // has only blank lines before it, so it must not inherit the earlier name and is called by its
    // catalogue number.
    const auto sets = read_sets("0 ISS (ZARYA)            \n" + k_iss_1 + "\n" + k_iss_2 + "\n\n\n" + k_iss_1 +
                                    "\n" + k_iss_2 + "\n",
                                &problem);
    ASSERT_EQ(problem, "");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, "ISS (ZARYA)");
    EXPECT_EQ(sets[1].name, "25544");
    EXPECT_EQ(sets[1].line_number, 6);
}

TEST(ElementSets, EpochOnTheBaseYearScale)
{
    // The year is counted from 1900, so 118 is 2018, and day 1.0 is the start of 1 January of that
    // year. Epochs in other years are moved by whole year lengths: day 366.5 of 2024 on base year
    // 2025 is 366.5 - 366 = 0.5, and day 365.5 of 2019 on 2018 is 365 + 365.5 = 730.5. The last
    // two rows also fix the century, with 99 read as 1999 and 57 as 1957.
    struct Case {
        const char* epoch;
        double year;
        double day_number;
    } cases[] = {
        {"18020.89808844", 118, 20.89808844},
        {"24366.50000000", 124, 366.5},  // 31 December of a leap year
        {"24366.50000000", 125, 0.5},
        {"24060.25000000", 124, 60.25},  // 29 February 2024
        {"25010.25000000", 126, 10.25 - 365.0},
        {"19365.50000000", 118, 365.0 + 365.5},
        {"99365.00000000", 100, 0.0},    // 31 December 1999 is day 0 of 2000
        {"57001.00000000", 57, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epoch);
        std::string problem;
        const auto sets = read_sets(iss_line_1_at(c.epoch) + "\n" + k_iss_2 + "\n", &problem);
        ASSERT_EQ(problem, "");
        EXPECT_EQ(epoch_day_number(sets[0], c.year), c.day_number);
    }
}

TEST(ElementSets, BadSetsAreRefusedWithTheirLine)
{
    std::string wrong_sum = k_iss_2;
    wrong_sum[68] = '5';
    // This line and the two below are damaged in a field and then given a matching checksum in the
    // table. Without that the checksum complaint could hide the one each case is after.
    std::string other_number = k_iss_2;
    other_number.replace(2, 5, "25545");
    std::string letter = k_iss_2;
    // Index 10 is the second digit of the inclination, so "51.6424" turns into "5x.6424", the text
    // the message must quote.
    letter[10] = 'x';
    std::string letter_1 = k_iss_1;
    letter_1[35] = 'o';
    struct Case {
        std::string text;
        std::string problem;
    } cases[] = {
        {"ISS\n" + k_iss_1 + "\n" + wrong_sum + "\n",
         "sets.tle: line 3: checksum 5 does not match the line, whose sum is 4"},
        {"ISS\n" + k_iss_1 + "\n" + with_checksum(other_number) + "\n",
         "sets.tle: line 3: catalogue number 25545 differs from 25544 on line 1"},
        {"ISS\n" + k_iss_1 + "\n" + k_iss_2.substr(0, 60) + "\n",
         "sets.tle: line 3: line 2 has 60 characters; an element line has 69"},
        {"\n\nISS\n" + k_iss_1 + "\n" + with_checksum(letter) + "\n",
         "sets.tle: line 5: inclination \"5x.6424\" is not a number from 0 to 180"},
        {"ISS\n" + with_checksum(letter_1) + "\n" + k_iss_2 + "\n",
         "sets.tle: line 2: first derivative of the mean motion \".o0002078\" is not a number from -1 to 1"},
        {"ISS\n" + k_iss_1 + "\n", "sets.tle: line 2: the file ends before line 2 of the element set"},
        {k_iss_1 + "\n" + "NOT A LINE\n", "sets.tle: line 2: expected line 2 of an element set"},
        {"ISS\n" + iss_line_1_at("18400.00000000") + "\n" + k_iss_2 + "\n",
         "sets.tle: line 2: epoch day \"400.00000000\" is not a day of the year"},
        {"ISS\n" + iss_line_1_at("18366.50000000") + "\n" + k_iss_2 + "\n",
         "sets.tle: line 2: epoch day \"366.50000000\" lies beyond the 365 days of 2018"},
        // A two-line file whose first set lacks its line 1: line 2 is no name.
        {k_iss_2 + "\n" + k_iss_1 + "\n" + k_iss_2 + "\n",
         "sets.tle: line 1: line 2 of an element set without its line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        // The returned sets are ignored because only the first rejection matters; in the last case
        // a sound set follows it.
        read_sets(c.text, &problem);
        EXPECT_EQ(problem, c.problem);
    }
}

// Runs the tle2kepc command on files in a scratch directory. SetUp runs before each test on a new
// fixture object, so every test starts with a new satellites table and a copy of the bundled sets
// named amateur.tle. Tests name files relative to dir in the command's arguments and by full path
// when they read or write them themselves.
class Converter : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = make_scratch_dir();
        write_text_file(dir + "/amateur.tle", read_text_file(data_path("amateur-2018.tle")));
    }
    // The entries' names, in order, of an element file.
    std::vector<std::string> names_in(const std::string& text)
    {
        std::string problem;
        // The table is kept in the fixture so that a test can look at epochs after the names. It
        // holds the latest text read, so such checks must follow the names_in call they belong to.
        satellites = read_element_text(text, &problem);
        EXPECT_EQ(problem, "");
        std::vector<std::string> names;
        for (int i = 0; i < satellites.sat_rows_read; ++i) {
            names.push_back(satellites.sat_labels[i].name);
        }
        return names;
    }
    std::string dir;
    SatelliteTables satellites{}; // the element file names_in read last
};

// Standard error without the warnings about old sets, which every
// conversion of the bundled 2018 sets gives today.
std::string without_age_warnings(const std::string& errors)
{
    std::string kept;
    std::size_t at = 0;
    while (at < errors.size()) {
        const std::size_t end = errors.find('\n', at);
        // The + 1 takes the newline along with its line, so what is kept can be compared exactly
        // with complete messages.
        const std::string line = errors.substr(at, end - at + 1);
        // Matches the fixed end of the age warning, as the number of days in front changes with
        // the clock. Other warnings stay, including the one for epochs in the future.
        if (line.find(" days old; use current element sets") == std::string::npos) {
            kept += line;
        }
        at = end == std::string::npos ? errors.size() : end + 1;
    }
    return kept;
}

TEST_F(Converter, ChoosesByNumberNameOrEitherPartInOrder)
{
    // The choices cover a full name in lower case, a catalogue number, a plain name, the part in
    // parentheses and the part before them. Entries must come out in the order of the command line
    // and not in the order of the file.
    const ProcessResult run =
        run_converter_in(dir, "-o kepc.dat amateur.tle 'jas-2 (fo-29)' 25544 'MOLNIYA 3-8' ao-73 SO-50 'uosat 2'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(without_age_warnings(run.errors),
              "tle2kepc: warning: 39444 FUNCUBE-1 (AO-73): its name is written as its nickname \"AO-73\" (an "
              "entry's name holds 15 characters)\n"
              "tle2kepc: warning: 27607 SAUDISAT 1C (SO-50): its name is written as its nickname \"SO-50\" (an "
              "entry's name holds 15 characters)\n");
    // "UOSAT 2 (UO-11)" is exactly 15 characters and stays whole without a warning, while
    // "FUNCUBE-1 (AO-73)" has 17 and gives way to its nickname.
    EXPECT_EQ(names_in(read_text_file(dir + "/kepc.dat")),
              (std::vector<std::string>{"JAS-2 (FO-29)", "ISS (ZARYA)", "MOLNIYA 3-8", "AO-73", "SO-50",
                                        "UOSAT 2 (UO-11)"}));
    // With neither a base year option nor a station file, the base year comes from the newest
    // epoch, 2018, so the day number equals the day of the year in the set.
    EXPECT_EQ(satellites.sat_elements[1].epoch, 20.89808844);
}

// When nothing fits a choice as written, names fit it that are equal to it
// without blanks, hyphens, underscores and full stops, in any case; the
// rules for several fits stand.
TEST_F(Converter, ChoicesWrittenWithoutSeparators)
{
    // Makes a second satellite from the ISS lines. The digits of 49044 add up to 21 and those of
    // 25544 to 20, so the check digit has to be worked out again. The number must change on both
    // lines or the set is refused.
    const std::string iss_2 = with_checksum(std::string(k_iss_2).replace(2, 5, "49044"));
    write_text_file(dir + "/loose.tle", "NOAA 15\n" + k_iss_1 + "\n" + k_iss_2 + "\nNOAA-15.B\n" +
                                            with_checksum(std::string(k_iss_1).replace(2, 5, "49044")) + "\n" + iss_2 +
                                            "\n");
    struct Case {
        const char* wanted;
        int status;
        const char* name; // the entry written, or the refusal
    } cases[] = {
        {"NOAA15", 0, "NOAA 15"},
        {"noaa_15", 0, "NOAA 15"},
        {"NOAA 15", 0, "NOAA 15"}, // fits as written; NOAA-15.B does not
        {"noaa15b", 0, "NOAA-15.B"},
        {"N.O.A.A-1-5", 0, "NOAA 15"},
        {"NOAA1", 1, "tle2kepc: no satellite \"NOAA1\" in loose.tle; the closest: NOAA 15 25544, NOAA-15.B 49044\n"},
        {"--", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        // The "--" before the choice ends the options, so that the row whose choice is itself "--"
        // reaches the satellite lookup. The quotes keep a name with a blank in one argument.
        const ProcessResult run = run_converter_in(dir, std::string("--base-year 2018 loose.tle -- '") + c.wanted + "'");
        EXPECT_EQ(run.status, c.status);
        if (c.status == 0) {
            // For a successful row the name is the single entry expected. For a refusal it is the
            // whole message, and an empty one means that only the exit status is checked.
            EXPECT_EQ(names_in(run.output), std::vector<std::string>{c.name});
        } else if (c.name[0] != '\0') {
            EXPECT_EQ(without_age_warnings(run.errors), c.name);
        }
    }
    // The loose match applies to the nickname in parentheses too: SO50 finds SAUDISAT 1C (SO-50).
    const ProcessResult amateur = run_converter_in(dir, "--base-year 2018 amateur.tle SO50 AO73 fo29");
    EXPECT_EQ(amateur.status, 0) << amateur.errors;
    EXPECT_EQ(names_in(amateur.output), (std::vector<std::string>{"SO-50", "AO-73", "JAS-2 (FO-29)"}));
}

TEST_F(Converter, AlphaFiveCatalogueNumbers)
{
    std::string line_1 = k_iss_1;
    std::string line_2 = k_iss_2;
    // A letter in the first place stands for ten thousands from 10 up, so A0001 is 10 * 10000 + 1
    // = 100001. All three spellings below must find this set. Letters add nothing to a checksum,
    // so both lines need a new one.
    line_1.replace(2, 5, "A0001");
    line_2.replace(2, 5, "A0001");
    write_text_file(dir + "/alpha.tle", "NEW ONE\n" + with_checksum(line_1) + "\n" + with_checksum(line_2) + "\n");
    for (const char* wanted : {"A0001", "a0001", "100001"}) {
        SCOPED_TRACE(wanted);
        const ProcessResult run = run_converter_in(dir, std::string("alpha.tle ") + wanted);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(names_in(run.output), std::vector<std::string>{"NEW ONE"});
    }
}

TEST_F(Converter, NamesWrittenAndNamesThatBecomeOne)
{
    // One choice that fits nothing fails the whole command, even though the other two are good.
    // The cut form of a name is no name of the set.
    const ProcessResult run = run_converter_in(dir, "-o kepc.dat amateur.tle 25544=ISS 'AO-73' 'FUNCUBE-1 (AO-7'");
    EXPECT_EQ(run.status, 1); // FUNCUBE-1 (AO-7 names no set
    // A name given with NUMBER=NAME is written as given, cut to 15.
    const ProcessResult cut = run_converter_in(
        dir, "-o kepc.dat amateur.tle 25544=ISS 39444 'fo-29=FUNCUBE-1 (AO-73)' 'so-50=AO-73'");
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(names_in(read_text_file(dir + "/kepc.dat")),
              (std::vector<std::string>{"ISS", "AO-73", "FUNCUBE-1 (AO-7", "AO-73"}));
    EXPECT_EQ(without_age_warnings(cut.errors),
              "tle2kepc: warning: 39444 FUNCUBE-1 (AO-73): its name is written as its nickname \"AO-73\" (an entry's "
              "name holds 15 characters)\n"
              "tle2kepc: warning: 24278 JAS-2 (FO-29): its name is cut to \"FUNCUBE-1 (AO-7\" (an entry's name holds "
              "15 characters)\n"
              "tle2kepc: warning: entries 2 and 4 are both named \"AO-73\" after the cut to 15 characters; give one "
              "another name with 27607=NAME\n");
}

// A name that would drive the terminal is written with '?' for each control
// character; a byte-order mark before a two-line set leaves that set whole,
// on standard input as in a file.
TEST_F(Converter, ControlCharactersAndAByteOrderMark)
{
    const std::string iss = "1 25544U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9992\n"
                            "2 25544  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95614\n";
    // The literal is split after \x9B because a hex escape takes every hex digit that follows, and
    // "31" would become part of it. The two bytes C2 9B are one control character in UTF-8 and
    // must give a single '?', not two.
    write_text_file(dir + "/evil.tle", "\x1B[2J\xC2\x9B" "31mISS\x07\n" + iss);
    const ProcessResult evil = run_converter_in(dir, "--base-year 2018 -o kepc.dat evil.tle");
    EXPECT_EQ(evil.status, 0) << evil.errors;
    EXPECT_EQ(names_in(read_text_file(dir + "/kepc.dat")), (std::vector<std::string>{"?[2J?31mISS?"}));

    write_text_file(dir + "/marked.tle", "\xEF\xBB\xBF" + iss);
    // The same file is read by name and then through "-" from standard input, which is what the
    // third argument of run_converter_in supplies.
    for (const char* arguments : {"--base-year 2018 marked.tle", "--base-year 2018 - "}) {
        const ProcessResult run = run_converter_in(dir, arguments, dir + "/marked.tle");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(without_age_warnings(run.errors), "");
        EXPECT_EQ(run.output.rfind("25544\n1998-067A\n20.89808844 ", 0), 0u) << run.output;
    }
}

TEST_F(Converter, NewestEpochOfADuplicateAndTheBaseYear)
{
    // Three sets share one catalogue number, with the newest in the middle, so that taking simply
    // the first or the last would fail.
    write_text_file(dir + "/two.tle", "OLD ISS\n" + k_iss_1 + "\n" + k_iss_2 + "\nNEW ISS\n" +
                                          iss_line_1_at("19002.50000000") + "\n" + k_iss_2 + "\nOLDER\n" +
                                          iss_line_1_at("17002.50000000") + "\n" + k_iss_2 + "\n");
    const ProcessResult run = run_converter_in(dir, "two.tle");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(names_in(run.output), std::vector<std::string>{"NEW ISS"});
    EXPECT_EQ(satellites.sat_elements[0].epoch, 2.5); // base year 2019, the newest epoch's

    // 18, 118 and 2018 all mean the same year, given after a blank or after "=". On base year
    // 2018, day 2.5 of 2019 is 365 + 2.5 = 367.5.
    for (const char* given : {"--base-year 18", "--base-year=2018", "--base-year=118"}) {
        SCOPED_TRACE(given);
        const ProcessResult based = run_converter_in(dir, std::string(given) + " two.tle 25544");
        EXPECT_EQ(based.status, 0);
        EXPECT_EQ(without_age_warnings(based.errors), "");
        // Called for its effect on satellites, which the next line reads.
        names_in(based.output);
        EXPECT_EQ(satellites.sat_elements[0].epoch, 367.5);
    }

    // With a station file, its base year; another given is refused.
    write_text_file(dir + "/qthbbs", "HOME\n52 -5 0 2017 UTC0 schedule.txt\n");
    const ProcessResult station = run_converter_in(dir, "two.tle");
    EXPECT_EQ(station.status, 0);
    EXPECT_EQ(without_age_warnings(station.errors), "");
    names_in(station.output);
    EXPECT_EQ(satellites.sat_elements[0].epoch, 732.5);
    // The refusal must hold for standard output and for a file alike, and must come before either
    // is written.
    for (const char* output : {"", "-o kepc.dat "}) {
        const ProcessResult differs = run_converter_in(dir, std::string("--base-year 2019 ") + output + "two.tle");
        EXPECT_EQ(differs.status, 1);
        EXPECT_EQ(differs.output, "");
        EXPECT_EQ(without_age_warnings(differs.errors),
                  "tle2kepc: base year 2019 differs from the base year 2017 of qthbbs, which orbimond reads the epochs "
                  "on; convert without --base-year (on 2017), or make 2019 the base year in qthbbs first\n");
        EXPECT_FALSE(file_exists(dir + "/kepc.dat"));
    }
    // A base year that agrees with the station file is accepted, here in its two-digit form.
    EXPECT_EQ(run_converter_in(dir, "--base-year 17 two.tle").status, 0);
}

// Sets with epochs around today: recent ones pass in silence, old and
// future ones are warned about.
TEST_F(Converter, OldAndFutureSetsAreWarnedAbout)
{
    const std::time_t now = std::time(nullptr);
    // Builds a set whose epoch is noon UT on the day that lies the given number of days from now.
    // The epoch can thus be up to half a day off the exact distance, which is why the checks below
    // allow 0.6 days.
    auto set_at = [&](const char* name, double days_from_now) {
        std::tm fields{};
        const std::time_t then = now + static_cast<std::time_t>(days_from_now * 86400.0);
        gmtime_r(&then, &fields);
        char epoch[32];
        // tm_yday starts at 0 and epoch days at 1, hence the + 1. The zero padding matters: 2 + 3
        // + 9 characters make the 14 that iss_line_1_at needs.
        std::snprintf(epoch, sizeof epoch, "%02d%03d.50000000", fields.tm_year % 100, fields.tm_yday + 1);
        std::string line_2 = k_iss_2;
        return std::string(name) + "\n" + iss_line_1_at(epoch) + "\n" + k_iss_2 + "\n";
    };
    write_text_file(dir + "/recent.tle", set_at("RECENT", -2.0));
    write_text_file(dir + "/old.tle", set_at("OLD", -40.0));
    write_text_file(dir + "/ahead.tle", set_at("AHEAD", 10.0));
    // Compared without filtering, since the age warning itself is what must be absent.
    EXPECT_EQ(run_converter_in(dir, "recent.tle").errors, "");
    const ProcessResult old = run_converter_in(dir, "old.tle");
    EXPECT_EQ(old.status, 0);
    const std::string old_prefix = "tle2kepc: warning: 25544 OLD: its elements are ";
    EXPECT_EQ(old.errors.rfind(old_prefix, 0), 0u) << old.errors;
    // atof reads the number at the start of the remaining text and stops at the words after it.
    EXPECT_NEAR(std::atof(old.errors.substr(old_prefix.size()).c_str()), 40.0, 0.6);
    EXPECT_NE(old.errors.find(" days old; use current element sets\n"), std::string::npos);
    const ProcessResult ahead = run_converter_in(dir, "ahead.tle");
    EXPECT_EQ(ahead.status, 0);
    const std::string ahead_prefix = "tle2kepc: warning: 25544 AHEAD: its epoch lies ";
    EXPECT_EQ(ahead.errors.rfind(ahead_prefix, 0), 0u) << ahead.errors;
    EXPECT_NEAR(std::atof(ahead.errors.substr(ahead_prefix.size()).c_str()), 10.0, 0.6);
    EXPECT_NE(ahead.errors.find(" days ahead; is the computer's clock right?\n"), std::string::npos);
}

TEST_F(Converter, BadSetsSkippedUnlessChosenAndProseCounted)
{
    std::string bad = k_iss_2;
    bad[68] = '5';
    std::string other_1 = k_iss_1;
    std::string other_2 = k_iss_2;
    other_1.replace(2, 5, "11111");
    other_2.replace(2, 5, "11111");
    write_text_file(dir + "/bulletin.tle", "Weekly elements\n\nBROKEN\n" + k_iss_1 + "\n" + bad + "\nGOOD\n" +
                                               with_checksum(other_1) + "\n" + with_checksum(other_2) +
                                               "\n73 de the editor\n");
    const std::string skipped = "tle2kepc: warning: bulletin.tle: line 5: checksum 5 does not match the line, whose "
                                "sum is 4; the set is skipped\n";
    const std::string prose =
        "tle2kepc: warning: bulletin.tle: 2 lines belong to no element set (the first is line 1); skipped\n";
    const ProcessResult unchosen = run_converter_in(dir, "bulletin.tle 11111");
    EXPECT_EQ(unchosen.status, 0);
    EXPECT_EQ(without_age_warnings(unchosen.errors), skipped + prose);
    EXPECT_EQ(names_in(unchosen.output), std::vector<std::string>{"GOOD"});
    // Choosing the broken set, by number or by name in any case, turns its warning into an error.
    // Nothing is written then, not even the sound set 11111 chosen with it.
    for (const char* chosen : {"25544", "broken"}) {
        SCOPED_TRACE(chosen);
        const ProcessResult run = run_converter_in(dir, std::string("bulletin.tle 11111 ") + chosen);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, "tle2kepc: bulletin.tle: line 5: checksum 5 does not match the line, whose sum is 4\n");
        EXPECT_EQ(run.output, "");
    }
}

// A file of many bad sets of one kind is said in twenty of them and a
// count of the rest.
TEST_F(Converter, WarningsOfAKindStopAtTwenty)
{
    std::string csv = "NORAD_CAT_ID,OBJECT_NAME,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
                      "ARG_OF_PERICENTER,MEAN_ANOMALY,MEAN_MOTION_DOT\n"
                      "25544,ISS,2026-09-15T21:14:23,15.5,0.0005,51.6,1,2,3,0\n";
    // The 500 rows differ in number and name but share one fault, the "x" for MEAN_MOTION. The
    // header is row 1 and the ISS row 2, so JUNK 19, the twentieth bad row, is row 22.
    for (int i = 0; i < 500; ++i) {
        csv += std::to_string(30000 + i) + ",JUNK " + std::to_string(i) + ",2026-09-15T21:14:23,x,0,0,0,0,0,0\n";
    }
    write_text_file(dir + "/junk.csv", csv);
    const ProcessResult run = run_converter_in(dir, "--base-year 2026 junk.csv 25544");
    EXPECT_EQ(run.status, 0) << run.errors;
    // Twenty of the bad rows, the count of the rest, the old ISS set.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 22);
    // Warnings are of one kind when they agree once the row number is replaced by "#" and the
    // texts in parentheses and quotes are emptied, as the summary line shows. Of 500, 20 are
    // printed, leaving 480.
    EXPECT_NE(run.errors.find("junk.csv: row 22 (JUNK 19): MEAN_MOTION \"x\" is not a number; the set is skipped\n"
                              "tle2kepc: warning: and 480 more like it (junk.csv: row # (): MEAN_MOTION \"\" is not a "
                              "number; the set is skipped)\n"),
              std::string::npos)
        << run.errors;
}

TEST_F(Converter, ListShowsEverySetAndWritesNothing)
{
    const ProcessResult run = run_converter_in(dir, "--list amateur.tle");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    // One header line and one line for each of the 16 sets. Listing is not held to the limit of 14
    // and gives no age warnings.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 17);
    // A header, then catalogue number, epoch in UT, age in days, name.
    const std::size_t header_end = run.output.find('\n') + 1;
    EXPECT_EQ(run.output.substr(0, header_end), "NUMBER  EPOCH (UT)           AGE DAYS  NAME\n");
    const std::string first = run.output.substr(header_end, run.output.find('\n', header_end) - header_end);
    // The fraction .89808844 of a day is 77594.8 seconds, or 21:33:14.8, so the seconds are cut
    // and not rounded up to 15.
    EXPECT_EQ(first.substr(0, 30), " 25544  2018-01-20 21:33:14   ");
    EXPECT_EQ(first.substr(first.size() - 13), "  ISS (ZARYA)");
    const double age = std::atof(first.substr(27, 11).c_str());
    // 17532 is the number of days from 1 January 1970 to 1 January 2018, 48 * 365 plus 12 leap
    // days. The epoch day counts from 1, so day 20.89808844 adds 19.89808844.
    const double expected = static_cast<double>(std::time(nullptr)) / 86400.0 - (17532.0 + 19.89808844);
    EXPECT_NEAR(age, expected, 0.11);
    EXPECT_EQ(run_shell_in(dir, "ls").output, "amateur.tle\n");
}

TEST_F(Converter, Refusals)
{
    // Repeats one satellite fifteen times. The expected refusal is about the number chosen, so the
    // limit is checked before duplicates are.
    std::string many;
    for (int i = 0; i < 15; ++i) {
        many += " 25544";
    }
    write_text_file(dir + "/bad.tle", "ISS\n" + k_iss_1 + "\n" + k_iss_2.substr(0, 68) + "7\n");
    write_text_file(dir + "/prose.tle", "<html>not found</html>\n");
    write_text_file(dir + "/twins.tle", "ISS (ZARYA)\n" + k_iss_1 + "\n" + k_iss_2 + "\nISS (NAUKA)\n" +
                                            with_checksum(std::string(k_iss_1).replace(2, 5, "49044")) + "\n" +
                                            with_checksum(std::string(k_iss_2).replace(2, 5, "49044")) + "\n");
    // Status 1 is for requests that cannot be met with the given input, status 2 for a command
    // line that cannot be understood. Errors are compared unfiltered, so a refused run must not
    // print age warnings first either.
    struct Case {
        std::string arguments;
        int status;
        std::string errors;
    } cases[] = {
        {"amateur.tle", 1, "tle2kepc: amateur.tle holds 16 satellites; name at most 14 of them (see tle2kepc --help)\n"},
        {"amateur.tle" + many, 1, "tle2kepc: 15 satellites chosen; the element file holds at most 14\n"},
        {"amateur.tle 25544 'iss (zarya)'", 1, "tle2kepc: satellite \"iss (zarya)\" is chosen twice\n"},
        {"amateur.tle 99999", 1, "tle2kepc: no satellite \"99999\" in amateur.tle\n"},
        {"amateur.tle AO7", 1,
         "tle2kepc: no satellite \"AO7\" in amateur.tle; the closest: FUNCUBE-1 (AO-73) 39444, "
         "EYESAT-1 (AO-27) 22825, AO-71 37854\n"},
        {"twins.tle iss", 1,
         "tle2kepc: \"iss\" fits 2 satellites of twins.tle: 25544 ISS (ZARYA), 49044 ISS (NAUKA); choose one by its "
         "catalogue number\n"},
        {"missing.tle", 1, "tle2kepc: cannot read \"missing.tle\": No such file or directory\n"},
        {"-o kepc.dat bad.tle", 1,
         "tle2kepc: warning: bad.tle: line 3: checksum 7 does not match the line, whose sum is 4; the set is "
         "skipped\ntle2kepc: no element sets in bad.tle\n"},
        {"--list bad.tle", 1,
         "tle2kepc: warning: bad.tle: line 3: checksum 7 does not match the line, whose sum is 4; the set is "
         "skipped\ntle2kepc: no element sets in bad.tle\n"},
        {"--list prose.tle", 1,
         "tle2kepc: prose.tle: it is a web page, not element sets (what a server sends for a failed request)\n"},
        {"", 2, "tle2kepc: no INPUT given; see tle2kepc --help\n"},
        {"--base-year 20x6 amateur.tle", 2,
         "tle2kepc: base year \"20x6\" is not a year (write 26, 126 or 2026 for 2026); see tle2kepc --help\n"},
        {"--frobnicate amateur.tle", 2, "tle2kepc: unknown option \"--frobnicate\"; see tle2kepc --help\n"},
        {"amateur.tle -o", 2, "tle2kepc: -o needs a value; see tle2kepc --help\n"},
        {"--list amateur.tle 25544", 2, "tle2kepc: --list takes no SATELLITE; see tle2kepc --help\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProcessResult run = run_converter_in(dir, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.output, "");
    }
    // One of the refused runs had -o kepc.dat, and it must not leave even an empty file behind.
    EXPECT_FALSE(file_exists(dir + "/kepc.dat"));
}

TEST_F(Converter, FailedConversionKeepsTheOldFile)
{
    write_text_file(dir + "/kepc.dat", "old\n");
    write_text_file(dir + "/cut.tle", "ISS\n" + k_iss_1 + "\n" + k_iss_2.substr(0, 50) + "\n");
    const ProcessResult run = run_converter_in(dir, "-o kepc.dat cut.tle");
    EXPECT_EQ(run.status, 1);
    // Opening the output before the input has been converted would already have emptied the old
    // file. The second run then shows that a good conversion does replace it.
    EXPECT_EQ(read_text_file(dir + "/kepc.dat"), "old\n");
    const ProcessResult good = run_converter_in(dir, "-o kepc.dat amateur.tle 25544");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(names_in(read_text_file(dir + "/kepc.dat")), std::vector<std::string>{"ISS (ZARYA)"});
}

TEST_F(Converter, CommandLineForms)
{
    const ProcessResult help = run_converter_in(dir, "--help");
    EXPECT_EQ(help.status, 0);
    // Only the start of the help is fixed here, so the text below the usage line can change
    // without touching this test.
    EXPECT_EQ(help.output.rfind("usage: tle2kepc [--base-year Y] [-o FILE] [--skip-missing] [--] INPUT\n", 0),
              0u);
    const ProcessResult version = run_converter_in(dir, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "tle2kepc (orbimond) 1.1\n");
    const ProcessResult piped = run_converter_in(dir, "- 25544", "amateur.tle");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(names_in(piped.output), std::vector<std::string>{"ISS (ZARYA)"});
    // -o - is standard output; after -- a file name may begin with a dash.
    ASSERT_EQ(run_shell_in(dir, "cp amateur.tle ./-sets.tle").status, 0);
    const ProcessResult dashed = run_converter_in(dir, "-o - -- -sets.tle 25544");
    EXPECT_EQ(dashed.status, 0);
    EXPECT_EQ(names_in(dashed.output), std::vector<std::string>{"ISS (ZARYA)"});
    // Had "-" been taken as a file name for -o, a file of that name would now be in the directory.
    EXPECT_FALSE(file_exists(dir + "/-"));
}
