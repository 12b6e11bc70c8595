// Element sets as orbit mean-elements messages (OMM) in CSV, JSON, XML and
// KVN: real CelesTrak sets beside their two-line form, the epoch, the forms'
// own rules, bad messages, and catalogue numbers past 99999.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "convert/element_sets.h"
#include "convert/omm_sets.h"
#include "test_support.h"

namespace {

// The sets of a text; *problems the rejected sets' problems, then the file's.
std::vector<ElementSet> read_sets(const std::string& text, const std::string& name, std::vector<std::string>* problems)
{
    // The problems in a text start with this name, as in "s.csv: row 2 (ISS): ...", so a test that
    // compares whole messages has to pass the same name it expects to read back.
    ElementSetFile file;
    read_element_sets(text, name, &file);
    // The caller's vector is emptied first, so one vector can serve several calls and then holds
    // the problems of the last call alone.
    problems->clear();
    for (const RejectedSet& r : file.rejected) {
        problems->push_back(r.problem);
    }
    // An empty problem means the file as a whole was read. It is left out, so a text without
    // problems gives an empty vector, which the tests compare with directly.
    if (!file.problem.empty()) {
        problems->push_back(file.problem);
    }
    return file.sets;
}

std::string omm_data(const std::string& name)
{
    return read_text_file(data_path("omm/" + name));
}

// One CelesTrak JSON object of the ISS, 15 September 2026, with the given
// keyword's value replaced or added (or dropped when value is empty).
std::string iss_json(const std::string& keyword = "", const std::string& value = "")
{
    // The values are raw JSON text: strings carry their own quotes and numbers have none. A
    // caller's value goes in the same way, so a string must come quoted, and a value such as
    // 15.54,"MEAN_MOTION":1.0 puts a second pair into the object.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"OBJECT_NAME", "\"ISS (ZARYA)\""}, {"OBJECT_ID", "\"1998-067A\""},
        {"EPOCH", "\"2026-09-15T21:14:23.428032\""}, {"MEAN_MOTION", "15.49128922"},
        {"ECCENTRICITY", "0.00049233"}, {"INCLINATION", "51.6310"}, {"RA_OF_ASC_NODE", "211.2092"},
        {"ARG_OF_PERICENTER", "144.3133"}, {"MEAN_ANOMALY", "215.8185"}, {"NORAD_CAT_ID", "25544"},
        {"ELEMENT_SET_NO", "999"}, {"REV_AT_EPOCH", "58581"}, {"BSTAR", "0.00012172288"},
        {"MEAN_MOTION_DOT", "6.292e-05"}, {"MEAN_MOTION_DDOT", "0"}};
    std::string text = "{";
    bool replaced = false;
    for (const auto& [key, v] : fields) {
        // This is set before the drop below, so a dropped keyword counts as dealt with. Otherwise
        // iss_json("MEAN_MOTION_DOT", "") would leave the pair out here and add it again at the
        // end with no value, which is not JSON.
        replaced = replaced || key == keyword;
        if (key == keyword && value.empty()) {
            continue;
        }
        // The text holds only the opening brace, one character, until a pair is added. Going by
        // its size instead of the index keeps the comma right even when the first field is the one
        // dropped.
        text += (text.size() > 1 ? "," : "") + ("\"" + key + "\":") + (key == keyword ? value : v);
    }
    // A keyword that is not in the table, such as TIME_SYSTEM, goes in as the last pair. The call
    // without arguments has an empty keyword and adds nothing.
    if (!replaced && !keyword.empty()) {
        text += ",\"" + keyword + "\":" + value;
    }
    return text + "}";
}

// What a refusal of an international designator says.
std::string designated(const std::string& shown)
{
    // The caller gives the designator as the message shows it, not as the input held it: a line
    // break or an escape character in the input appears as "?", so "1998-067A\n.EVIL" is expected
    // as "1998-067A?.EVIL".
    return "the international designator \"" + shown +
           "\" is not of the form YYYY-NNNP (a year, a launch number and one to three letters, such as 1998-067A)";
}

} // namespace

// CelesTrak's sets in two-line form and as OMM (its XML; the CSV, JSON and
// KVN made from that XML by tests/data/omm/derive.py) give one element
// file, byte for byte, whatever the order of the choices.
TEST(Omm, EveryEncodingGivesTheTwoLineFilesElementFile)
{
    const std::string dir = make_scratch_dir();
    // The same CSV behind a UTF-8 byte order mark. If the mark were taken as part of the first
    // column's name, that keyword would not be recognised.
    write_text_file(dir + "/bom.csv", "\xEF\xBB\xBF" + omm_data("celestrak-2025-07-19.csv"));
    // Satellites are chosen here both by number and by name, one of them in lower case. The text
    // goes straight after the file's path on a shell command line, hence the leading space and the
    // quotes around names with spaces.
    const std::string choices = " 39020 'ORBCOMM FM18' 25117 'eutelsat 7a' 36101";
    const ProcessResult two_line =
        run_converter_in(dir, "--base-year 2025 " + data_path("omm/celestrak-2025-07-19.tle") + choices);
    // Every later run is compared with this one, so the test stops here if it failed; two failed
    // runs with equal output would otherwise look like agreement.
    ASSERT_EQ(two_line.status, 0);
    // The first entry as the sets give it: CelesTrak's digits, day 199 of 2025.
    EXPECT_EQ(two_line.output.substr(0, two_line.output.find("ORBCOMM FM18")),
              "EUTELSAT 70B\n2012-069A\n199.88128186 0.0616 11.7976 0.000355 105.695 207.1709 1.00271493\n"
              "-3.8e-07 0 0 0 4616\n39020 999 2025\n");
    for (const std::string& input :
         {data_path("omm/celestrak-2025-07-19.xml"), data_path("omm/celestrak-2025-07-19.csv"),
          data_path("omm/celestrak-2025-07-19.json"), data_path("omm/strings-2025-07-19.json"),
          data_path("omm/celestrak-2025-07-19.kvn"), dir + "/bom.csv"}) {
        SCOPED_TRACE(input);
        const ProcessResult omm = run_converter_in(dir, "--base-year 2025 " + input + choices);
        EXPECT_EQ(omm.status, 0);
        EXPECT_EQ(omm.output, two_line.output);
        // Warnings have to agree as well, so nothing the converter writes to its error output for
        // these choices may depend on the encoding that was read.
        EXPECT_EQ(omm.errors, two_line.errors);
    }
}

// CelesTrak's JSON carries more digits than the two-line set it stands
// beside (an eighth eccentricity digit, a longer B*): they are kept; the
// fields both forms hold alike give the same values.
TEST(Omm, MoreDigitsThanTheTwoLineSetAreKept)
{
    // The epoch field 26258.88499338 is day 258.88499338 of 2026. The JSON's 15 September is day
    // 258, and 21:14:23.428032 is 76463.428032 s, which divided by 86400 gives the same
    // 0.88499338. The drag field 12172-3 means 0.12172e-3, or 0.00012172, three digits shorter
    // than the JSON's BSTAR.
    const std::string line_1 = "1 25544U 98067A   26258.88499338  .00006292  00000+0  12172-3 0  9999";
    // The eccentricity has an implied decimal point: 0004923 is 0.0004923. The last field runs
    // three values together: mean motion 15.49128922, revolution 58581 and the check digit 2.
    const std::string line_2 = "2 25544  51.6310 211.2092 0004923 144.3133 215.8185 15.49128922585812";
    std::vector<std::string> problems;
    const std::vector<ElementSet> tle = read_sets("ISS (ZARYA)\n" + line_1 + "\n" + line_2 + "\n", "iss.tle", &problems);
    const std::vector<ElementSet> omm = read_sets("[" + iss_json() + "]", "iss.json", &problems);
    ASSERT_EQ(problems, std::vector<std::string>{});
    // Both sizes are asserted because the checks below index the first set of each.
    ASSERT_EQ(tle.size(), 1u);
    ASSERT_EQ(omm.size(), 1u);
    EXPECT_EQ(omm[0].eccentricity, 0.00049233);
    EXPECT_EQ(tle[0].eccentricity, 0.0004923);
    EXPECT_EQ(omm[0].drag, 0.00012172288);
    EXPECT_EQ(omm[0].epoch_year, tle[0].epoch_year);
    // The comparison is exact although the two days come by different routes, one from decimal
    // digits and one from a date and a time of day. A conversion that is off in the last bit fails
    // here.
    EXPECT_EQ(omm[0].epoch_day, tle[0].epoch_day);
    EXPECT_EQ(omm[0].first_derivative, tle[0].first_derivative);
    EXPECT_EQ(omm[0].mean_motion, tle[0].mean_motion);
    EXPECT_EQ(omm[0].revolution, tle[0].revolution);
    EXPECT_EQ(omm[0].designator, "1998-067A");
    EXPECT_EQ(omm[0].name, "ISS (ZARYA)");
}

TEST(Omm, EpochForms)
{
    // The year and day count only where reads is true; the refused texts carry zeros that are
    // never compared.
    struct Case {
        const char* text;
        bool reads;
        int year;
        double day;
    } cases[] = {
        {"2025-07-18T12:20:42.302400", true, 2025, 199.5143785},
        {"2025-199T12:20:42.302400Z", true, 2025, 199.5143785},
        {"2025-07-18T12:20:42.3024", true, 2025, 199.5143785},
        {"2026-01-01T00:00:00", true, 2026, 1.0},
        {"2026-01-01T00:00:00.000000Z", true, 2026, 1.0},
        {"2026-01-01T06:00:00", true, 2026, 1.25},
        {"2026-01-01T08:00:00", true, 2026, 1.0 + 1.0 / 3.0},          // no decimal ends: 20 digits
        {"2026-01-01T00:00:00.0000000015", true, 2026, 1.0 + 1e-9 / 86400.0}, // to the nanosecond
        {"2024-12-31T23:59:59.999999", true, 2024, 366.99999999998843},
        {"2024-366T00:00:00", true, 2024, 366.0},
        {"2026-12-31T12:00:00", true, 2026, 365.5},
        {"2026-366T00:00:00", false, 0, 0},
        {"2026-02-29T00:00:00", false, 0, 0},
        {"2026-13-01T00:00:00", false, 0, 0},
        {"2026-04-31T00:00:00", false, 0, 0},
        {"2026-01-01T24:00:00", false, 0, 0},
        {"2026-01-01T00:60:00", false, 0, 0},
        {"2026-01-01T00:00:00.", false, 0, 0},
        {"2026-01-01 00:00:00", false, 0, 0},
        {"2026-01-01T00:00", false, 0, 0},
        {"26-001T00:00:00", false, 0, 0},
        {"0025-07-18T12:20:42", false, 0, 0}, // before the first satellite
        {"1957-10-04T19:28:34", true, 1957, 277.81150462962962},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int year = 0;
        double day = 0.0;
        // The answer is asserted, not just expected, so the year and day below are looked at only
        // after a successful read. The first text judged wrongly ends the test, with its trace
        // naming it.
        ASSERT_EQ(omm_epoch_day(c.text, &year, &day), c.reads);
        if (c.reads) {
            EXPECT_EQ(year, c.year);
            // EXPECT_DOUBLE_EQ allows a difference of a few last bits, as some expected days are
            // themselves computed, such as 1.0 + 1.0 / 3.0.
            EXPECT_DOUBLE_EQ(day, c.day);
        }
    }
    // A two-line epoch's digits come back exactly, not merely close.
    int year = 0;
    double day = 0.0;
    // 21:09:02.752704 is 76142.752704 s, which is 0.88128186 of a day. EXPECT_EQ is used on
    // purpose: this epoch is written into the element file, and the encodings can give the same
    // bytes as the two-line form only if the double is the same one.
    ASSERT_TRUE(omm_epoch_day("2025-07-18T21:09:02.752704", &year, &day));
    EXPECT_EQ(day, 199.88128186);
}

// The forms' own rules: CSV quoting and columns in any order, JSON numbers
// or strings, XML with namespaces and units, KVN with units and several
// messages; the name and number of each set come through.
TEST(Omm, EachFormsOwnRules)
{
    // A blank line stands before the header and another between the rows, and neither becomes a
    // set. The header has an unknown column and a keyword in lower case. The quoted fields hold
    // commas, and a doubled quote stands for one, so the first name reads SAT, "ONE".
    const std::string csv =
        "\r\nNORAD_CAT_ID,EXTRA,object_name,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
        "ARG_OF_PERICENTER,MEAN_ANOMALY,MEAN_MOTION_DOT\r\n"
        "100057,\"x,y\",\"SAT, \"\"ONE\"\"\",2026-12-01T00:00:00,15.2,0.001,97.5,10,20,30,0.00001\r\n\r\n"
        "25544,,ISS,2026-12-01T12:00:00,15.5,0.0005,51.6,1,2,3,0\r\n";
    // The prefix n: stands on each element and has to be ignored when keywords are matched.
    // INCLINATION has blanks around its number, the theory is in lower case, and the catalogue
    // number has nine digits, the most that is accepted. Day 335 of 2026 is 1 December, the date
    // the other forms write out.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<n:omm xmlns:n=\"urn:x\"><n:body><n:segment><n:metadata>"
        "<n:OBJECT_NAME>SAT TWO</n:OBJECT_NAME><n:MEAN_ELEMENT_THEORY>sgp</n:MEAN_ELEMENT_THEORY></n:metadata><n:data>"
        "<n:meanElements><n:EPOCH>2026-335T00:00:00Z</n:EPOCH><n:MEAN_MOTION units=\"rev/day\">15.2</n:MEAN_MOTION>"
        "<n:ECCENTRICITY>0.001</n:ECCENTRICITY><n:INCLINATION units=\"deg\"> 97.5 </n:INCLINATION>"
        "<n:RA_OF_ASC_NODE>10</n:RA_OF_ASC_NODE><n:ARG_OF_PERICENTER>20</n:ARG_OF_PERICENTER>"
        "<n:MEAN_ANOMALY>30</n:MEAN_ANOMALY></n:meanElements><n:tleParameters><n:NORAD_CAT_ID>123456789</n:NORAD_CAT_ID>"
        "<n:MEAN_MOTION_DOT>1e-5</n:MEAN_MOTION_DOT></n:tleParameters></n:data></n:segment></n:body></n:omm>\n";
    // Units in brackets, and equals signs with or without blanks around them, must not change a
    // value. The second message's elements are zeros, which are valid values and not missing ones;
    // an eccentricity may be 0 but must stay below 1.
    const std::string kvn =
        "COMMENT two messages, the second without a header\n"
        "CCSDS_OMM_VERS = 2.0\nOBJECT_NAME = SAT THREE\nNORAD_CAT_ID = 7\nEPOCH = 2026-12-01T00:00:00\n"
        "MEAN_MOTION = 15.2 [rev/day]\nECCENTRICITY = 0.001\nINCLINATION = 97.5 [deg]\nRA_OF_ASC_NODE=10\n"
        "ARG_OF_PERICENTER = 20\nMEAN_ANOMALY = 30\nMEAN_MOTION_DOT = 0.00001 [rev/day**2]\n\n"
        "OBJECT_NAME = SAT FOUR\nNORAD_CAT_ID = 8\nEPOCH = 2026-12-01T00:00:00\nMEAN_MOTION = 14\n"
        "ECCENTRICITY = 0\nINCLINATION = 0\nRA_OF_ASC_NODE = 0\nARG_OF_PERICENTER = 0\nMEAN_ANOMALY = 0\n"
        "MEAN_MOTION_DOT = 0\n";
    // One object stands here without an array around it. Its numbers are strings, one without a
    // digit before the point, and the null second derivative is no problem. It has no OBJECT_NAME,
    // so the set takes its catalogue number, 25544, as its name.
    const std::string json_strings = "{\"NORAD_CAT_ID\":\"25544\",\"EPOCH\":\"2026-09-15T21:14:23.428032\","
                                     "\"MEAN_MOTION\":\"15.49128922\",\"ECCENTRICITY\":\".00049233\","
                                     "\"INCLINATION\":\"51.6310\",\"RA_OF_ASC_NODE\":\"211.2092\","
                                     "\"ARG_OF_PERICENTER\":\"144.3133\",\"MEAN_ANOMALY\":\"215.8185\","
                                     "\"MEAN_MOTION_DOT\":\"0.00006292\",\"MEAN_MOTION_DDOT\":null}";
    // The names and numbers are in the order of the sets in the text. Each case is read under the
    // name gp.php, which says nothing of the form, so the form has to be found from the text
    // itself.
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> names;
        std::vector<long> numbers;
    } cases[] = {
        {"gp.php", csv, {"SAT, \"ONE\"", "ISS"}, {100057, 25544}},
        {"gp.php", xml, {"SAT TWO"}, {123456789}},
        {"gp.php", kvn, {"SAT THREE", "SAT FOUR"}, {7, 8}},
        {"gp.php", json_strings, {"25544"}, {25544}},
        // Lone CR line ends, as an old Mac editor leaves them.
        {"gp.php", [&] { std::string t = csv; for (std::size_t at; (at = t.find("\r\n")) != std::string::npos;) { t.replace(at, 2, "\r"); } return t; }(),
         {"SAT, \"ONE\"", "ISS"}, {100057, 25544}},
        // Brackets after a name are part of it: units follow numbers only.
        {"gp.php", "OBJECT_NAME = NOAA 1 [-]\n" + kvn.substr(kvn.find("NORAD_CAT_ID = 7")), {"NOAA 1 [-]", "SAT FOUR"},
         {7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        const std::vector<ElementSet> sets = read_sets(c.text, c.name, &problems);
        EXPECT_EQ(problems, std::vector<std::string>{});
        std::vector<std::string> names;
        std::vector<long> numbers;
        for (const ElementSet& s : sets) {
            names.push_back(s.name);
            numbers.push_back(s.catalogue);
            // The lowest mean motion in these texts is SAT FOUR's 14, so a value left at zero or
            // taken from another column falls below the limit.
            EXPECT_GT(s.mean_motion, 13.9);
            // The name is looked at before the number because two sets carry 25544: the CSV's ISS,
            // at noon on 1 December (335.5), and the nameless JSON object, in September
            // (258.88499338). The others are at midnight on 1 December, day 335.0.
            EXPECT_EQ(s.epoch_day, s.name == "ISS" ? 335.5 : (s.catalogue == 25544 ? 258.88499338 : 335.0));
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(numbers, c.numbers);
    }
}

// Bad OMM named plainly: the file, the set (row, object or message) and its
// name where it has one, and what is wrong.
TEST(Omm, BadMessagesAreToldPlainly)
{
    // The header is one line of ten columns, so the set after it is row 2. Cases put a further
    // column in front of it and the matching value in front of the row.
    const std::string header = "OBJECT_NAME,NORAD_CAT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
                               "ARG_OF_PERICENTER,MEAN_ANOMALY,MEAN_MOTION_DOT\n";
    const std::string kvn_iss = "OBJECT_NAME = ISS (ZARYA)\nNORAD_CAT_ID = 25544\nEPOCH = 2026-09-15T21:14:23\n"
                                "MEAN_MOTION = 15.5\nECCENTRICITY = 0.0005\nINCLINATION = 51.6\nRA_OF_ASC_NODE = 1\n"
                                "ARG_OF_PERICENTER = 2\nMEAN_ANOMALY = 3\nMEAN_MOTION_DOT = 0.00006\n";
    // The problem is the full message. A bare JSON number is shown as it was parsed, so 1.0
    // appears as "1", while a string appears as written. The UTF-16 text is given its length, 12
    // bytes, because its zero bytes would otherwise end it early. The nesting cases go past the
    // limit of 16 with 100 brackets and 20 elements.
    struct Case {
        std::string name;
        std::string text;
        std::string problem;
    } cases[] = {
        {"s.csv", "OBJECT_NAME,NORAD_CAT_ID,EPOCH,ECCENTRICITY\nISS (ZARYA),25544,2026-09-15T21:14:23,0.0005\n",
         "s.csv: row 2 (ISS (ZARYA)): the keyword MEAN_MOTION is missing"},
        {"s.csv", header + "ISS,25544,2026-09-15T21:14:23,15.5,0.0005,51.6,1,2,3\n",
         "s.csv: row 2 (ISS): it has 9 fields where the header on line 1 names 10"},
        {"s.csv", header + "\"ISS,25544\n", "s.csv: line 2: a quoted CSV field is never closed"},
        {"s.json", "[" + iss_json("INCLINATION", "\"51.6x\"") + "]",
         "s.json: object 1 (ISS (ZARYA)): INCLINATION \"51.6x\" is not a number"},
        {"s.json", "[" + iss_json("ECCENTRICITY", "1.0") + "]",
         "s.json: object 1 (ISS (ZARYA)): ECCENTRICITY \"1\" is not a number from 0 to below 1"},
        {"s.json", "[" + iss_json("NORAD_CAT_ID", "\"1234567890\"") + "]",
         "s.json: object 1 (ISS (ZARYA)): NORAD_CAT_ID \"1234567890\" is not a catalogue number (up to nine digits)"},
        {"s.json", "[" + iss_json("EPOCH", "\"2026-09-15\"") + "]",
         "s.json: object 1 (ISS (ZARYA)): EPOCH \"2026-09-15\" is not a date and time (YYYY-MM-DDThh:mm:ss or "
         "YYYY-DDDThh:mm:ss, in UTC)"},
        {"s.json", "[" + iss_json("MEAN_MOTION_DOT", "") + "]",
         "s.json: object 1 (ISS (ZARYA)): the keyword MEAN_MOTION_DOT is missing"},
        {"s.json", "[" + iss_json("REV_AT_EPOCH", "12.5") + "]",
         "s.json: object 1 (ISS (ZARYA)): REV_AT_EPOCH \"12.5\" is not a whole number from 0 to 2147483647"},
        {"s.json", "[\n 7]", "s.json: object 1: it is not an object of OMM keywords"},
        {"s.json", "[{\"OBJECT_NAME\":\"ISS\",\n\"EPOCH\" \"x\"}]",
         "s.json: line 2: the JSON is not well formed (syntax error while parsing object separator - unexpected "
         "string literal; expected ':')"},
        {"s.json", "[{\"MEAN_MOTION\": 14.460E9138}]",
         "s.json: the JSON does not read (number overflow parsing '14.460E9138')"},
        {"s.xml", "<ndm><omm>\n<OBJECT_NAME>ISS</OBJECT></omm></ndm>",
         "s.xml: line 2: the XML is not well formed (mismatched tag)"},
        {"gp.php", "<!DOCTYPE HTML>\n<html><body>Bad request</body></html>\n",
         "gp.php: it is a web page, not element sets (what a server sends for a failed request)"},
        {"s.kvn", "CCSDS_OMM_VERS = 2.0\nMEAN_ELEMENT_THEORY = SGP4-XP\n" + kvn_iss,
         "s.kvn: message 1, line 1 (ISS (ZARYA)): MEAN_ELEMENT_THEORY \"SGP4-XP\" is not SGP4 or SGP; the "
         "elements are of another theory"},
        {"s.kvn", kvn_iss + "TIME_SYSTEM = TAI\n",
         "s.kvn: message 1, line 1 (ISS (ZARYA)): TIME_SYSTEM \"TAI\" is not UTC; the epoch is in another time system"},
        {"s.kvn", kvn_iss + "REF_FRAME = GCRF\n",
         "s.kvn: message 1, line 1 (ISS (ZARYA)): REF_FRAME \"GCRF\" is not TEME; the elements are in another frame"},
        {"s.kvn", kvn_iss + "CENTER_NAME = MOON\n",
         "s.kvn: message 1, line 1 (ISS (ZARYA)): CENTER_NAME \"MOON\" is not EARTH; the set's orbit is not about the "
         "earth"},
        {"s.kvn", kvn_iss + "this line is prose\n", "s.kvn: line 11: not a KEYWORD = value line"},
        // Text that goes into the element file holds what its field may.
        {"s.json", "[" + iss_json("OBJECT_ID", "\"1998-067A\\n.EVIL\\n1 2 3\"") + "]",
         "s.json: object 1 (ISS (ZARYA)): " + designated("1998-067A?.EVIL?1 2 3")},
        {"s.json", "[" + iss_json("OBJECT_ID", "\"1998-067\\u001b[2J\"") + "]",
         "s.json: object 1 (ISS (ZARYA)): " + designated("1998-067?[2J")},
        {"s.csv", "OBJECT_ID," + header + "\"1998-067A\n.EVIL\",ISS,25544,2026-09-15T21:14:23,15.5,0.0005,51.6,1,2,3,0\n",
         "s.csv: row 2 (ISS): " + designated("1998-067A?.EVIL")},
        {"s.xml",
         "<omm><OBJECT_NAME>ISS</OBJECT_NAME><NORAD_CAT_ID>25544</NORAD_CAT_ID><OBJECT_ID>1998-067A&#10;.EVIL</OBJECT_ID>"
         "</omm>",
         "s.xml: message 1 (ISS): " + designated("1998-067A?.EVIL")},
        {"s.tle", "ISS (ZARYA)\n1 25544U 98067\x1b   18020.89808844  .00002078  00000-0  38550-4 0  9992\n"
                  "2 25544  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95614\n",
         "s.tle: line 2: " + designated("1998-067?")},
        // One meaning for every keyword.
        {"s.json", "[" + iss_json("MEAN_MOTION", "15.54,\"MEAN_MOTION\":1.0") + "]",
         "s.json: object 1 (ISS (ZARYA)): the keyword MEAN_MOTION is given twice"},
        {"s.csv", "INCLINATION," + header + "51.6,ISS,25544,2026-09-15T21:14:23,15.5,0.0005,51.6,1,2,3,0\n",
         "s.csv: line 1: the CSV header names the column \"INCLINATION\" twice"},
        {"s.xml", "<omm><OBJECT_NAME>ISS</OBJECT_NAME><NORAD_CAT_ID>1</NORAD_CAT_ID><NORAD_CAT_ID>2</NORAD_CAT_ID></omm>",
         "s.xml: message 1 (ISS): the keyword NORAD_CAT_ID is given twice"},
        {"s.xml", "<omm><OBJECT_NAME>ISS</OBJECT_NAME><omm><OBJECT_NAME>EVIL</OBJECT_NAME></omm></omm>",
         "s.xml: message 1 (ISS): the keyword OBJECT_NAME is given twice"},
        {"s.kvn", kvn_iss + "MEAN_MOTION = 1.0\n",
         "s.kvn: message 1, line 1 (ISS (ZARYA)): the keyword MEAN_MOTION is given twice"},
        // Units as OMM gives them.
        {"s.kvn", kvn_iss.substr(0, kvn_iss.find("INCLINATION")) + "INCLINATION = 0.9013 [rad]\n" +
                      kvn_iss.substr(kvn_iss.find("RA_OF")),
         "s.kvn: message 1, line 1 (ISS (ZARYA)): INCLINATION is given in [rad]; OMM gives it in [deg]"},
        {"s.kvn", kvn_iss.substr(0, kvn_iss.find("MEAN_MOTION =")) + "MEAN_MOTION = 0.00018 [rev/s]\n" +
                      kvn_iss.substr(kvn_iss.find("ECCENTRICITY")),
         "s.kvn: message 1, line 1 (ISS (ZARYA)): MEAN_MOTION is given in [rev/s]; OMM gives it in [rev/day]"},
        {"s.kvn", kvn_iss.substr(0, kvn_iss.find("ECCENTRICITY")) + "ECCENTRICITY = 0.0005 [deg]\n" +
                      kvn_iss.substr(kvn_iss.find("INCLINATION")),
         "s.kvn: message 1, line 1 (ISS (ZARYA)): ECCENTRICITY is given in [deg]; OMM gives it no units"},
        // What the file is, when it is no element sets.
        {"gp.php", "\n\n  \n<!DOCTYPE html>\n<html><body>Bad request</body></html>\n",
         "gp.php: it is a web page, not element sets (what a server sends for a failed request)"},
        {"s.xml", std::string("\xFF\xFE<\0o\0m\0m\0>\0", 12), "s.xml: looks like UTF-16; save it as ASCII or UTF-8"},
        {"s.json", std::string(100, '[') + std::string(100, ']'),
         "s.json: the JSON nests more than 16 deep, which no OMM does"},
        {"s.xml", "<ndm>\n" + [] { std::string deep; for (int i = 0; i < 20; ++i) { deep += "<a>"; } return deep; }(),
         "s.xml: line 2: the XML nests more than 16 deep, which no OMM does"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        // A refused text must give no set at all, not one with some fields filled in.
        EXPECT_EQ(read_sets(c.text, c.name, &problems).size(), 0u);
        // The whole list is compared, so a second message following from the first one would fail
        // the case too.
        EXPECT_EQ(problems, std::vector<std::string>{c.problem});
    }
}

// The command: a bad set chosen is refused with the old element file kept;
// one not chosen is skipped with a warning; a file that does not read or an
// empty array is refused.
TEST(Omm, BadSetsRefusedWhenChosenAndTheOldFileKept)
{
    const std::string dir = make_scratch_dir();
    // The content is no element file at all, so any write by the converter shows when it is read
    // back.
    write_text_file(dir + "/kepc.dat", "old\n");
    // The first object is bad and numbered 25544; the second is good and numbered 100057. The same
    // file therefore serves both outcomes, and only the number chosen on the command line decides
    // between them.
    write_text_file(dir + "/gp.php", "[" + iss_json("TIME_SYSTEM", "\"TT\"") + ",\n" +
                                         iss_json("NORAD_CAT_ID", "100057") + "]");
    write_text_file(dir + "/empty.json", " [ ]\n");
    // The array is opened and never closed, so the JSON ends too early, on its only line.
    write_text_file(dir + "/broken.json", "[" + iss_json());
    // The same words are expected after "tle2kepc: " when the set is chosen and after "tle2kepc:
    // warning: " when it is skipped.
    const std::string bad = "gp.php: object 1 (ISS (ZARYA)): TIME_SYSTEM \"TT\" is not UTC; the epoch is in another "
                            "time system";
    struct Case {
        std::string arguments;
        int status;
        std::string errors;
    } cases[] = {
        {"-o kepc.dat gp.php 25544", 1, "tle2kepc: " + bad + "\n"},
        {"-o kepc.dat empty.json", 1, "tle2kepc: no element sets in empty.json\n"},
        {"-o kepc.dat broken.json", 1,
         "tle2kepc: broken.json: line 1: the JSON is not well formed (syntax error while parsing array - unexpected "
         "end of input; expected ']')\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProcessResult run = run_converter_in(dir, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(read_text_file(dir + "/kepc.dat"), "old\n");
    }
    const ProcessResult skipped = run_converter_in(dir, "--base-year 2026 -o - gp.php 100057");
    EXPECT_EQ(skipped.status, 0);
    // Only the first line is compared, with its line end. Without any line end, npos + 1 wraps to
    // 0, the piece is empty and the comparison fails, as it should.
    EXPECT_EQ(skipped.errors.substr(0, skipped.errors.find('\n') + 1),
              "tle2kepc: warning: " + bad + "; the set is skipped\n");
}

// A satellite numbered past 99999 is chosen by its number, its Alpha-5 form
// or its name, listed in full, carried in the element file, and scheduled.
TEST(Omm, NumbersPast99999ChosenListedAndScheduled)
{
    const std::string dir = make_scratch_dir();
    // The ISS's elements renumbered as a new satellite; its epoch moved to the
    // clock's day so that its passes are those of a current set.
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The date is taken in UTC because an OMM epoch is in UTC; local time could give the day
    // before or after.
    gmtime_r(&now, &utc);
    char epoch[40];
    // The quotes are part of the format, since iss_json puts the value into the object as it
    // stands. The result is 21 characters and its terminator, well within the buffer.
    std::strftime(epoch, sizeof epoch, "\"%Y-%m-%dT00:00:00\"", &utc);
    // tm_year counts from 1900, and tm_yday from 0, so the test for less than 2 below covers 1 and
    // 2 January.
    const int clock_year = utc.tm_year + 1900;
    // In the first two days of a year a pass in progress may have risen in
    // the year before: the station then keeps last year's base year.
    const int base_year = utc.tm_yday < 2 ? clock_year - 1 : clock_year;
    std::string json = iss_json("EPOCH", epoch);
    // 13 is the length of "ISS (ZARYA)" with its two quotes.
    json.replace(json.find("\"ISS (ZARYA)\""), 13, "\"NEWSAT (NS-1)\"");
    // The first 25544 in the text is replaced, which is the value of NORAD_CAT_ID: none of the
    // fields before it holds these digits.
    json.replace(json.find("25544"), 5, "100057");
    write_text_file(dir + "/gp.php", "[" + json + "]");
    // Munich lies at 11.6 degrees east and is written as -11.6, so longitudes in this file count
    // west as positive. The last line names the schedule file read back below.
    write_text_file(dir + "/qthbbs", "MUNICH\n48.1 -11.6 520\n" + std::to_string(base_year) + "\nUTC0 schedule.txt\n");

    const ProcessResult list = run_converter_in(dir, "--list gp.php");
    EXPECT_EQ(list.status, 0);
    // The line break before the number and the blanks after it make sure that all six digits start
    // a line, not a shortened form or a part of another number.
    EXPECT_NE(list.output.find("\n100057  "), std::string::npos) << list.output;
    // In Alpha-5 the leading letter stands for the first two digits, with A for 10, so A0057 is
    // 100057. Case does not matter, and a part of the name is enough.
    for (const char* wanted : {"100057", "A0057", "a0057", "ns-1", "NEWSAT"}) {
        SCOPED_TRACE(wanted);
        const ProcessResult run = run_converter_in(dir, std::string("-o kepc.dat gp.php ") + wanted);
        // All five runs write the same kepc.dat. Going on after a failed run would check the entry
        // left by the run before it and pass.
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string entry = read_text_file(dir + "/kepc.dat");
        EXPECT_EQ(entry.substr(0, entry.find('\n')), "NEWSAT (NS-1)");
        // The line holds the catalogue number, the set number 999 from ELEMENT_SET_NO and the year
        // of the epoch. That is the clock's year, even on the days when the station keeps the year
        // before as its base year.
        EXPECT_NE(entry.find("\n100057 999 " + std::to_string(clock_year) + "\n"), std::string::npos) << entry;
    }
    // The schedule is made from the kepc.dat that the last run of the loop left in this directory.
    const ProcessResult schedule = run_program_in(dir);
    ASSERT_EQ(schedule.status, 0) << schedule.output;
    const std::string text = read_text_file(dir + "/schedule.txt");
    EXPECT_NE(text.find("NEWSAT (NS-1)"), std::string::npos);
    // The ISS's orbit passes over Munich several times a day.
    int lines = 0;
    // A pass is counted where another line end stands 74 places after one, as it does after a row
    // of 73 characters. The size is tested first so that the look ahead stays inside the text.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        lines += (text.size() > at + 74 && text[at + 74] == '\n') ? 1 : 0;
    }
    EXPECT_GT(lines, 6) << text;
}

// Text is read as OMM only when it is: two-line sets whose names hold commas
// or equals signs are still two-line sets.
TEST(Omm, TwoLineSetsAreNotTakenForOmm)
{
    const std::string line_1 = "1 25544U 98067A   26258.88499338  .00006292  00000+0  12172-3 0  9999";
    const std::string line_2 = "2 25544  51.6310 211.2092 0004923 144.3133 215.8185 15.49128922585812";
    // Each name resembles another form: a comma as in CSV, an equals sign as in KVN, and an OMM
    // keyword as its first word. The two element lines below the name have to decide.
    for (const std::string name : {"SAT, ONE", "A = B", "EPOCH OF SAT"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(element_set_form(name + "\n" + line_1 + "\n" + line_2 + "\n"), ElementSetForm::two_line);
    }
    // The texts here are only beginnings, since the form is told from how a text starts. Blanks
    // and line breaks in front, quotes around the column names and a leading COMMENT line must not
    // hide it.
    EXPECT_EQ(element_set_form(" \n\"OBJECT_NAME\",\"EPOCH\"\n"), ElementSetForm::omm_csv);
    EXPECT_EQ(element_set_form("COMMENT x\nOBJECT_NAME = ISS\n"), ElementSetForm::omm_kvn);
    EXPECT_EQ(element_set_form("\n  [\n"), ElementSetForm::omm_json);
    EXPECT_EQ(element_set_form("<?xml version=\"1.0\"?>"), ElementSetForm::omm_xml);
}

