// The element file and the satellite tables.
#include <gtest/gtest.h>

#include <string>

#include "elements/satellites.h"
#include "test_support.h"

namespace {

// One well-formed entry; the epoch tells the entries apart.
std::string entry(const std::string& name, int number, const std::string& second = "1998-067A")
{
    // The number and ".5" join into the epoch, so entry 3 has epoch 3.5. After the two label lines
    // come eleven decimal numbers, the orbit number, a word and two carried numbers; the line
    // breaks between them carry no meaning.
    return name + "\n" + second + "\n" + std::to_string(number) +
           ".5 51.6424 32.9776 0.0003646 28.7227 39.5332\n15.5419008 2.078e-05 0 38550e-9 0\n"
           "95614 ISS 9992 25544\n";
}

// Entries are numbered from 1 but table rows from 0, so row 0 holds SAT-1 with epoch 1.5 and row
// 13 holds SAT-14 with epoch 14.5.
std::string entries(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += entry("SAT-" + std::to_string(i), i);
    }
    return text;
}

// Keeps only the message and drops the tables, for tests of text that is refused. An empty result
// means that the text was accepted.
std::string read_elements(const std::string& text)
{
    std::string problem;
    read_element_text(text, &problem);
    return problem;
}

// The tables read from text and the problem, if any.
ReadBack<SatelliteTables> read_tables(const std::string& text)
{
    ReadBack<SatelliteTables> read;
    // The reader returns the tables and writes its message through the pointer, so one call fills
    // both halves. Callers unpack the problem first, then the tables.
    read.value = read_element_text(text, &read.problem);
    return read;
}

} // namespace

TEST(ElementFile, FourteenEntriesAndNoMore)
{
    // One entry more than the table has rows: the surplus must neither count as a problem nor
    // raise the number of rows read.
    [[maybe_unused]] const auto [problem, satellites] = read_tables(entries(15));
    EXPECT_EQ(problem, "");
    EXPECT_EQ(satellites.sat_rows_read, 14);
    for (int row = 0; row < 14; ++row) {
        EXPECT_EQ(satellites.sat_labels[row].name, "SAT-" + std::to_string(row + 1));
        EXPECT_EQ(satellites.sat_elements[row].epoch, row + 1.5);
    }
    // The last row is checked field by field, so a slip in the order of the numbers shows even at
    // the table's end. Exact comparison works because the text and the literals here spell the
    // same decimal values.
    const SatElements& e = satellites.sat_elements[13];
    EXPECT_EQ(e.inclination, 51.6424);
    EXPECT_EQ(e.raan, 32.9776);
    EXPECT_EQ(e.eccentricity, 0.0003646);
    EXPECT_EQ(e.arg_perigee, 28.7227);
    EXPECT_EQ(e.mean_anomaly_epoch, 39.5332);
    EXPECT_EQ(e.mean_motion, 15.5419008);
    EXPECT_EQ(e.decay, 2.078e-05);
    EXPECT_EQ(e.spare_2, 38550e-9);
    EXPECT_EQ(e.epoch_orbit, 95614);
    EXPECT_STREQ(e.extra_text, "ISS");
    EXPECT_EQ(e.extra_word_1, 9992);
    EXPECT_EQ(e.extra_word_2, 25544);
    EXPECT_STREQ(satellites.sat_labels[13].second_line, "1998-067A");
}

// The entries after the 14th are counted for the warning, one that is not
// whole too; none are read.
TEST(ElementFile, EntriesAfterTheFourteenthAreCounted)
{
    // Blank lines after the 14th entry are no entry, so they add nothing. In the last case the
    // 15th entry and the broken one after it make 2, and the broken one raises no problem because
    // it lies beyond the table.
    struct Case {
        std::string text;
        int beyond;
    } cases[] = {
        {entries(14), 0},
        {entries(14) + "\n \n", 0},
        {entries(15), 1},
        {entries(17), 3},
        {entries(15) + "HALF AN ENTRY\nX\n1.5 2", 2},
    };
    for (const Case& c : cases) {
        [[maybe_unused]] const auto [problem, satellites] = read_tables(c.text);
        EXPECT_EQ(problem, "");
        EXPECT_EQ(satellites.sat_rows_read, 14);
        EXPECT_EQ(satellites.sat_entries_beyond, c.beyond);
        // The last row must still hold the 14th entry; a reader that went on storing would have
        // overwritten it.
        EXPECT_STREQ(satellites.sat_labels[13].name, "SAT-14");
    }
}

TEST(ElementFile, ByteOrderMarkIsNotPartOfTheFirstName)
{
    // The three bytes of the mark stand directly before "SAT-1". Were they kept, they would become
    // part of the name and the comparison would fail.
    [[maybe_unused]] const auto [problem, satellites] = read_tables("\xEF\xBB\xBF" + entries(2));
    EXPECT_EQ(problem, "");
    EXPECT_STREQ(satellites.sat_labels[0].name, "SAT-1");
    EXPECT_EQ(satellites.sat_rows_read, 2);
}

TEST(ElementFile, LayoutDoesNotMatter)
{
    // The same numbers in three layouts: all on one line with LF; spread over lines with CRLF, a
    // tab and blank lines before the name; and with CR alone as the line end.
    const std::string gathered =
        "AO-07\nsecond\n1.5 2 3 0.1 5 6 7 8 9 10 11 -12 word 13 14\n"
        "\n\n   FO-29\r\n\r\n1.5\t2 3 0.1\n5\n6 7 8 9 10 11 -12\nword\n13\n14\r\n\r\n"
        "AO-27\rline\r1.5 2 3 0.1 5 6 7 8 9 10 11 -12 word 13 14\r";
    [[maybe_unused]] const auto [problem, satellites] = read_tables(gathered);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(satellites.sat_rows_read, 3);
    EXPECT_STREQ(satellites.sat_labels[0].name, "AO-07");
    EXPECT_STREQ(satellites.sat_labels[0].second_line, "second");
    // Leading blanks of later name lines go; an empty second line stays empty.
    EXPECT_STREQ(satellites.sat_labels[1].name, "FO-29");
    EXPECT_STREQ(satellites.sat_labels[1].second_line, "");
    // A lone CR ends a line too.
    EXPECT_STREQ(satellites.sat_labels[2].name, "AO-27");
    EXPECT_STREQ(satellites.sat_labels[2].second_line, "line");
    // Most numbers equal their place in the entry, so a shifted read shows at once: mean motion is
    // the 7th, the orbit number the 12th (negative here), and the last carried number is 14.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(satellites.sat_elements[row].mean_motion, 7.0);
        EXPECT_EQ(satellites.sat_elements[row].epoch_orbit, -12);
        EXPECT_EQ(satellites.sat_elements[row].extra_word_2, 14);
    }
}

TEST(ElementFile, FirstNameLineIsKeptAsItStands)
{
    // Only the file's first name line keeps its leading blanks, so this name begins with a space
    // and not with the full stop. The empty line after it is the second label line, and the next
    // entry must still be found in its place.
    [[maybe_unused]] const auto [problem, satellites] = read_tables("  .HIDDEN\n\n1.5 2 3 0.1 5 6 7 8 9 10 11 12 w 1 1\n" + entries(1));
    EXPECT_EQ(problem, "");
    EXPECT_STREQ(satellites.sat_labels[0].name, "  .HIDDEN");
    EXPECT_STREQ(satellites.sat_labels[1].name, "SAT-1");
}

// A name edited by hand reaches the schedule, and from there a terminal:
// what could drive it or cut the name is shown as '?'. Only the file's first
// bytes may be a byte-order mark; one before a later entry is part of it.
TEST(ElementFile, NamesAreMasked)
{
    // "B\0C" needs its length given, since a plain literal would end at the zero byte. The literal
    // before "AO-7" is split because the A would otherwise be read as another hex digit. The last
    // name has 14 bytes up to the 5, and its final two-byte letter would end at byte 16, so the
    // whole letter goes.
    const auto [problem, satellites] =
        read_tables(entry("A\x1B[2J\x07", 1) + entry(std::string("B\0C", 3), 2) + entry("\xEF\xBB\xBFSAT", 3) +
                    entry("\xE2\x80\xAE" "AO-7", 4) + entry("M\xC3\x9CNCHEN-12345\xC3\x9C", 5));
    EXPECT_EQ(problem, "");
    // Each control byte gives one '?', while the printable "[2J" between them stays.
    EXPECT_STREQ(satellites.sat_labels[0].name, "A?[2J?");
    EXPECT_STREQ(satellites.sat_labels[1].name, "B?C");
    // The three bytes of the mark are one character, so they give one '?' and not three.
    EXPECT_STREQ(satellites.sat_labels[2].name, "?SAT");
    EXPECT_STREQ(satellites.sat_labels[3].name, "?AO-7");
    // The cut to 15 bytes never splits a character.
    EXPECT_STREQ(satellites.sat_labels[4].name, "M\xC3\x9CNCHEN-12345");
    EXPECT_EQ(satellites.sat_rows_read, 5);
}

// A file saved as UTF-16 is named for what it is.
TEST(ElementFile, Utf16IsToldForWhatItIs)
{
    std::string utf16 = "\xFF\xFE";
    for (char c : entries(1)) {
        // In little-endian UTF-16 an ASCII character is its own byte followed by a zero byte.
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(read_elements(utf16), "kepc.dat: looks like UTF-16; save it as ASCII or UTF-8");
    // Without the two mark bytes the text must still be recognised, although a single zero byte
    // inside a name, as in NamesAreMasked, is only masked.
    EXPECT_EQ(read_elements(utf16.substr(2)), "kepc.dat: looks like UTF-16; save it as ASCII or UTF-8");
}

TEST(ElementFile, LongLabelsAreCutToTheirFields)
{
    [[maybe_unused]] const auto [problem, satellites] = read_tables(entry("A-NAME-OF-TWENTY-ONE", 1, "A SECOND LINE OF 24 CHAR") + entry("B", 2));
    EXPECT_EQ(problem, "");
    EXPECT_STREQ(satellites.sat_labels[0].name, "A-NAME-OF-TWENT");
    EXPECT_STREQ(satellites.sat_labels[0].second_line, "A SECOND LINE OF 2");
    // The cut-off rest of a label must be consumed with its line; if it were left in the input, it
    // would be read as the epoch.
    EXPECT_EQ(satellites.sat_elements[0].epoch, 1.5);
    EXPECT_STREQ(satellites.sat_labels[1].name, "B");
}

TEST(ElementFile, FewerEntriesLeaveRowsEmpty)
{
    const auto [problem, satellites] = read_tables(entries(3) + "\n\n");
    EXPECT_EQ(problem, "");
    EXPECT_EQ(satellites.sat_rows_read, 3);
    // Row 3 is the first one not filled and row 13 the last: unused rows have empty names and zero
    // elements.
    EXPECT_STREQ(satellites.sat_labels[3].name, "");
    EXPECT_EQ(satellites.sat_elements[13].mean_motion, 0.0);
}

// What a failed "tle2kepc ... > kepc.dat" leaves: no entry at all is a
// fault of the file, unlike entries that are all skipped.
TEST(ElementFile, NoEntryAtAll)
{
    for (const char* text : {"", " \r\n\n", "\xEF\xBB\xBF"}) {
        const auto [problem, satellites] = read_tables(text);
        EXPECT_EQ(problem, "kepc.dat: the file holds no entry (a failed conversion leaves such a file); write it again");
        EXPECT_EQ(satellites.sat_rows_read, 0);
    }
    // A name that begins with a full stop still fills a row, so the file counts as holding an
    // entry.
    [[maybe_unused]] const auto [problem, satellites] = read_tables(entry(".AO-07", 1));
    EXPECT_EQ(problem, "");
    EXPECT_EQ(satellites.sat_rows_read, 1);
}

TEST(ElementFile, FullStopOnlyMattersFirst)
{
    [[maybe_unused]] const auto [problem, satellites] = read_tables(entry(".AO-07", 1) + entry("AO.27", 2));
    EXPECT_EQ(problem, "");
    // The reader stores such an entry whole, with the full stop and its elements, and leaves the
    // mark in the name for later use.
    EXPECT_EQ(satellites.sat_labels[0].name[0], '.');
    EXPECT_EQ(satellites.sat_elements[0].epoch, 1.5);
    EXPECT_STREQ(satellites.sat_labels[1].name, "AO.27");
}

TEST(ElementFile, EntriesThatDoNotParse)
{
    // With a good entry in front, the faulty one must be reported as entry 2. A file that ends
    // early is told by the first field missing: after "1.5 2 3 0.1 5" that is the sixth, the mean
    // anomaly. In the case with SAT, the empty first line is a name, and SAT, left over after the
    // 14th field, starts entry 2.
    const std::string good = entry("GOOD", 1);
    struct Case {
        std::string text;
        const char* problem;
    } cases[] = {
        {good + "AO-07\n", "kepc.dat: entry 2 (AO-07): the file ends before its second label line"},
        {good + "AO-07\nline\n", "kepc.dat: entry 2 (AO-07): the file ends before its epoch"},
        {good + "AO-07\nline\n1.5 2 3 0.1 5", "kepc.dat: entry 2 (AO-07): the file ends before its mean anomaly"},
        {good + "AO-07\nline\n1.5 2 3 0.1 5 6 7 8 9 10 11",
         "kepc.dat: entry 2 (AO-07): the file ends before its orbit number"},
        {good + "AO-07\nline\n1.5 2 3 0.1 5 6 7 8 9 10 11 12",
         "kepc.dat: entry 2 (AO-07): the file ends before its carried word"},
        {good + "AO-07\nline\n1.5 2 3 0.1 5 6 7 8 9 10 11 12 w 13",
         "kepc.dat: entry 2 (AO-07): the file ends before its second carried number"},
        {good + "AO-07\nline\n1.5 2 x3 0.1 5 6 7 8 9 10 11 12 w 13 14",
         "kepc.dat: entry 2 (AO-07): right ascension of the node \"x3\" is not a number"},
        {good + "AO-07\nline\n1.5 2 3 0.1 5 6 7 8 9 10 11 1234.5 w 13 14",
         "kepc.dat: entry 2 (AO-07): orbit number \"1234.5\" is not a whole number"},
        {good + "AO-07\nline\n1.5 2 3 0.1 5 6 7 8 9 10 11 2147483648 w 13 14",
         "kepc.dat: entry 2 (AO-07): orbit number \"2147483648\" is not a whole number"},
        {good + "AO-07\nline\n1.5 2 3 0.1 5 6 7 8 9 10 11 12 w 65536 14",
         "kepc.dat: entry 2 (AO-07): first carried number \"65536\" is not a whole number from 0 to 65535"},
        {good + "AO-07\nline\n1.5 2 3 0.1 5 6 7 8 9 10 11 12 w 1 -1",
         "kepc.dat: entry 2 (AO-07): second carried number \"-1\" is not a whole number from 0 to 65535"},
        {"AO-07\nline\n1.5 2 3 0.1 5 6 7 nan 9 10 11 12 w 1 1",
         "kepc.dat: entry 1 (AO-07): decay \"nan\" is not a number"},
        {"\nline\n1.5 2 3 0.1 5 6 7 8 9 10 11 12 w 1 1 SAT", "kepc.dat: entry 2 (SAT): the file ends before its second label line"},
        // Control bytes of a name do not reach the terminal.
        {"\x1b[2JAO\x07\nline\n1.5 2 3 0.1 5 6 7 8 9 10 11 12 w 1 x",
         "kepc.dat: entry 1 (?[2JAO?): second carried number \"x\" is not a whole number from 0 to 65535"},
    };
    for (const Case& c : cases) {
        // The cases share one loop, so a failure prints the text that caused it.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_elements(c.text), c.problem);
    }
}

TEST(ElementFile, BoundaryNumbersConvert)
{
    [[maybe_unused]] const auto [problem, satellites] = read_tables("A\n\n1 2 3 0.1 5 6 7 8 9 10 11 -2147483648 w 0 65535\n");
    EXPECT_EQ(problem, "");
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int has no
    // plain literal of that type.
    EXPECT_EQ(satellites.sat_elements[0].epoch_orbit, -2147483647 - 1);
    EXPECT_EQ(satellites.sat_elements[0].extra_word_2, 65535);
    // Signs, a missing digit before or after the point and exponents in either case are all
    // accepted.
    [[maybe_unused]] const auto [problem_2, satellites_2] = read_tables("A\n\n+1 .5 3. 1e-1 5E+0 -6 7 8 9 10 11 +12 w 0 0\n");
    EXPECT_EQ(problem_2, "");
    EXPECT_EQ(satellites_2.sat_elements[0].inclination, 0.5);
    EXPECT_EQ(satellites_2.sat_elements[0].eccentricity, 0.1);
    EXPECT_EQ(satellites_2.sat_elements[0].epoch_orbit, 12);
}

TEST(ElementFile, LongWordIsCut)
{
    // The word is cut to 39 characters, and its other 11 must be skipped too, or they would be
    // taken for the first carried number.
    [[maybe_unused]] const auto [problem, satellites] = read_tables("A\n\n1 2 3 0.1 5 6 7 8 9 10 11 12 " + std::string(50, 'w') + " 1 2\n");
    EXPECT_EQ(problem, "");
    EXPECT_EQ(std::string(satellites.sat_elements[0].extra_text), std::string(39, 'w'));
    EXPECT_EQ(satellites.sat_elements[0].extra_word_1, 1);
}

// A bad element file ends the run with its message; no schedule is written.
TEST(ElementFile, BadEntryEndsRunWithoutSchedule)
{
    const std::string dir = make_scratch_dir();
    // The last field names out.txt, the file whose absence is checked at the end.
    write_text_file(dir + "/qthbbs", "HOME\n52.5 -13 40 26 UTC0 out.txt\n");
    // One bad entry refuses the whole file, even after a good one. The orbit number 58061.0 has a
    // whole value but is refused for its decimal point, and the CR before each LF must not show in
    // the reported name.
    write_text_file(dir + "/kepc.dat", entry("GOOD", 1) + "FO-29\r\nline\r\n1.5 2 3 0.1 5 6 7 8 9 10 11 58061.0 w 1 1\r\n");
    const ProcessResult run = run_program_in(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "kepc.dat: entry 2 (FO-29): orbit number \"58061.0\" is not a whole number\n");
    EXPECT_FALSE(file_exists(dir + "/out.txt"));
}
