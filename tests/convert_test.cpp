// Element sets in two-line form, their conversion to element-file entries,
// and the tle2kepc command.
#include <gtest/gtest.h>

#include <algorithm>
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
    line[68] = static_cast<char>('0' + sum % 10);
    return line;
}

// Line 1 of the ISS set with another epoch in columns 19 to 32.
std::string iss_line_1_at(const std::string& epoch)
{
    std::string line = k_iss_1;
    line.replace(18, 14, epoch);
    return with_checksum(line);
}

std::vector<ElementSet> read_sets(const std::string& text, std::string* problem)
{
    std::vector<ElementSet> sets;
    read_element_sets(text, "sets.tle", &sets, problem);
    return sets;
}

std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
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
        std::size_t end = three_line.find('\n', at);
        const std::string line = three_line.substr(at, end - at);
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
    std::string problem;
    const auto sets = read_sets("ISS (ZARYA)\n" + k_iss_1 + "\n" + k_iss_2 + "\n", &problem);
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
    std::replace(lone_cr.begin(), lone_cr.end(), '\n', '\r');
    for (const auto& layout : {three_line, crlf(three_line), lone_cr, two_line_form(three_line),
                               crlf(two_line_form(three_line))}) {
        std::string problem;
        std::vector<ElementSet> sets = read_sets(layout, &problem);
        ASSERT_EQ(problem, "");
        ASSERT_EQ(sets.size(), 16u);
        sets.resize(14);

        SatElements expected[14];
        SatLabel labels[14];
        std::string file;
        for (int i = 0; i < 14; ++i) {
            element_set_to_entry(sets[static_cast<std::size_t>(i)], 126, &expected[i], &labels[i]);
            file += format_element_entry(expected[i], labels[i]);
        }
        reset_program();
        read_element_text(crlf(file), &problem);
        ASSERT_EQ(problem, "");
        ASSERT_EQ(sat_rows_read, 14);
        for (int i = 0; i < 14; ++i) {
            SCOPED_TRACE(labels[i].name);
            EXPECT_STREQ(sat_labels[i].name, labels[i].name);
            EXPECT_STREQ(sat_labels[i].second_line, labels[i].second_line);
            const double got[11] = {sat_elements[i].epoch,       sat_elements[i].inclination,
                                    sat_elements[i].raan,        sat_elements[i].eccentricity,
                                    sat_elements[i].arg_perigee, sat_elements[i].mean_anomaly_epoch,
                                    sat_elements[i].mean_motion, sat_elements[i].decay,
                                    sat_elements[i].spare_1,     sat_elements[i].spare_2,
                                    sat_elements[i].spare_3};
            const double want[11] = {expected[i].epoch,       expected[i].inclination,        expected[i].raan,
                                     expected[i].eccentricity, expected[i].arg_perigee,       expected[i].mean_anomaly_epoch,
                                     expected[i].mean_motion, expected[i].decay,              expected[i].spare_1,
                                     expected[i].spare_2,     expected[i].spare_3};
            for (int k = 0; k < 11; ++k) {
                EXPECT_EQ(got[k], want[k]) << k;
            }
            EXPECT_EQ(sat_elements[i].epoch_orbit, expected[i].epoch_orbit);
            EXPECT_STREQ(sat_elements[i].extra_text, expected[i].extra_text);
            EXPECT_EQ(sat_elements[i].extra_word_1, expected[i].extra_word_1);
            EXPECT_EQ(sat_elements[i].extra_word_2, 2018);
        }
    }
}

TEST(ElementSets, LeapYearEpochDay366)
{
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
    std::string other_number = k_iss_2;
    other_number.replace(2, 5, "25545");
    std::string letter = k_iss_2;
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
        {"ISS\n", "sets.tle: line 1: the file ends before line 1 of the element set"},
        {"ISS\nNOT A LINE\n", "sets.tle: line 2: expected line 1 of an element set"},
        {k_iss_1 + "\n" + k_iss_1 + "\n", "sets.tle: line 2: expected line 2 of an element set"},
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
        read_sets(c.text, &problem);
        EXPECT_EQ(problem, c.problem);
    }
}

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
        reset_program();
        std::string problem;
        read_element_text(text, &problem);
        EXPECT_EQ(problem, "");
        std::vector<std::string> names;
        for (int i = 0; i < sat_rows_read; ++i) {
            names.push_back(sat_labels[i].name);
        }
        return names;
    }
    std::string dir;
};

TEST_F(Converter, ChoosesByNumberAndNameInOrder)
{
    const ProcessResult run = run_converter_in(dir, "-o kepc.dat amateur.tle 'jas-2 (fo-29)' 25544 'MOLNIYA 3-8'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(names_in(read_text_file(dir + "/kepc.dat")),
              (std::vector<std::string>{"JAS-2 (FO-29)", "ISS (ZARYA)", "MOLNIYA 3-8"}));
    EXPECT_EQ(sat_elements[1].epoch, 20.89808844);
}

TEST_F(Converter, NewestEpochOfADuplicateAndDefaultBaseYear)
{
    write_text_file(dir + "/two.tle", "OLD ISS\n" + k_iss_1 + "\n" + k_iss_2 + "\nNEW ISS\n" +
                                          iss_line_1_at("19002.50000000") + "\n" + k_iss_2 + "\nOLDER\n" +
                                          iss_line_1_at("17002.50000000") + "\n" + k_iss_2 + "\n");
    const ProcessResult run = run_converter_in(dir, "two.tle");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(names_in(run.output), std::vector<std::string>{"NEW ISS"});
    EXPECT_EQ(sat_elements[0].epoch, 2.5); // base year 2019, the newest epoch's

    const ProcessResult based = run_converter_in(dir, "--base-year 18 two.tle 25544");
    EXPECT_EQ(based.status, 0);
    names_in(based.output);
    EXPECT_EQ(sat_elements[0].epoch, 367.5);
}

TEST_F(Converter, Refusals)
{
    std::string many;
    for (int i = 0; i < 15; ++i) {
        many += " 25544";
    }
    write_text_file(dir + "/bad.tle", "ISS\n" + k_iss_1 + "\n" + k_iss_2.substr(0, 68) + "7\n");
    struct Case {
        std::string arguments;
        std::string output;
    } cases[] = {
        {"amateur.tle", "tle2kepc: amateur.tle holds 16 satellites; name at most 14 of them (see tle2kepc --help)\n"},
        {"amateur.tle" + many, "tle2kepc: 15 satellites chosen; the element file holds at most 14\n"},
        {"amateur.tle 25544 'iss (zarya)'", "tle2kepc: satellite \"iss (zarya)\" is chosen twice\n"},
        {"amateur.tle 99999", "tle2kepc: no satellite \"99999\" in amateur.tle\n"},
        {"missing.tle", "tle2kepc: cannot read \"missing.tle\": No such file or directory\n"},
        {"", "tle2kepc: no INPUT given; see tle2kepc --help\n"},
        {"--base-year 20x6 amateur.tle", "tle2kepc: base year \"20x6\" is not a year (write 26, 126 or 2026 for 2026)\n"},
        {"--frobnicate amateur.tle", "tle2kepc: unknown option \"--frobnicate\"; see tle2kepc --help\n"},
        {"-o kepc.dat bad.tle", "tle2kepc: bad.tle: line 3: checksum 7 does not match the line, whose sum is 4\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProcessResult run = run_converter_in(dir, c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, c.output);
    }
    EXPECT_FALSE(file_exists(dir + "/kepc.dat"));
}

TEST_F(Converter, FailedConversionKeepsTheOldFile)
{
    write_text_file(dir + "/kepc.dat", "old\n");
    write_text_file(dir + "/cut.tle", "ISS\n" + k_iss_1 + "\n" + k_iss_2.substr(0, 50) + "\n");
    const ProcessResult run = run_converter_in(dir, "-o kepc.dat cut.tle");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read_text_file(dir + "/kepc.dat"), "old\n");
    const ProcessResult good = run_converter_in(dir, "-o kepc.dat amateur.tle 25544");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(names_in(read_text_file(dir + "/kepc.dat")), std::vector<std::string>{"ISS (ZARYA)"});
}

TEST_F(Converter, StandardInputAndHelp)
{
    const ProcessResult help = run_converter_in(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: tle2kepc [--base-year Y] [-o FILE] INPUT [SATELLITE ...]\n", 0), 0u);
    const ProcessResult piped = run_converter_in(dir, "- 25544", "amateur.tle");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(names_in(piped.output), std::vector<std::string>{"ISS (ZARYA)"});
}
