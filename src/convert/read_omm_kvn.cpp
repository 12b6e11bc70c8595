/*
 * Splits a KVN text into messages and hands each one to the taker as an OmmSet when the next
 * begins or the text ends. The reader goes line by line, drops blank lines, comments and block
 * bounds, and turns each KEYWORD = value line into a field, once the units in brackets have been
 * parted from the number and compared with the table. Units that do not fit mark only their own
 * set through its problem, while a line of another form ends the whole reading with an error text.
 */
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <unordered_set>

#include "common/input_text.h"
#include "convert/omm_sets.h"

namespace {

// Empty text and text with a blank or sign inside fail, so "MEAN MOTION" is no keyword.
bool keyword_form(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The units OMM (CCSDS 502.0-B) gives its numbers; a number without units
// of its own may say so with "n/a" or "-".
struct KeywordUnits {
    const char* keyword;
    const char* units; // empty: none
};
// The keywords are in capitals since units_problem compares them exactly with keys that read has
// put through upper_case.
constexpr KeywordUnits k_units[] = {
    {"SEMI_MAJOR_AXIS", "km"},         {"MEAN_MOTION", "rev/day"},
    {"ECCENTRICITY", ""},              {"INCLINATION", "deg"},
    {"RA_OF_ASC_NODE", "deg"},         {"ARG_OF_PERICENTER", "deg"},
    {"MEAN_ANOMALY", "deg"},           {"GM", "km**3/s**2"},
    {"MASS", "kg"},                    {"SOLAR_RAD_AREA", "m**2"},
    {"SOLAR_RAD_COEFF", ""},           {"DRAG_AREA", "m**2"},
    {"DRAG_COEFF", ""},                {"EPHEMERIS_TYPE", ""},
    {"NORAD_CAT_ID", ""},              {"ELEMENT_SET_NO", ""},
    {"REV_AT_EPOCH", ""},              {"BSTAR", "1/ER"},
    {"MEAN_MOTION_DOT", "rev/day**2"}, {"MEAN_MOTION_DDOT", "rev/day**3"},
};

// Case and blanks do not count in a comparison of units: "REV / Day" and "rev/day" both become
// "rev/day".
std::string unit_form(std::string_view units)
{
    std::string form;
    for (char c : units) {
        if (c != ' ' && c != '\t') {
            form += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return form;
}

// Why units written after a keyword's number are not those OMM gives it,
// or empty.
std::string units_problem(const std::string& keyword, std::string_view written)
{
    const std::string form = unit_form(written);
    for (const KeywordUnits& k : k_units) {
        if (keyword != k.keyword) {
            continue;
        }
        if (k.units[0] == '\0') {
            return form.empty() || form == "n/a" || form == "-"
                       ? ""
                       : keyword + " is given in [" + std::string(written) + "]; OMM gives it no units";
        }
        return form == unit_form(k.units)
                   ? ""
                   : keyword + " is given in [" + std::string(written) + "]; OMM gives it in [" + k.units + "]";
    }
    // A keyword outside the table passes with whatever units it carries.
    return "";
}

// A value and the units in brackets that may follow a number: "51.6
// [deg]". Text that is not a number keeps its brackets (a name may hold
// them).
void split_units(std::string_view value, std::string_view* number, std::string_view* units, bool* has_units)
{
    *number = value;
    *has_units = false;
    if (value.empty() || value.back() != ']') {
        return;
    }
    // In "51.6 [deg]" the bracket opens at index 5 of 10 characters, which leaves 10 - 5 - 2 = 3
    // characters of units, "deg". *units is set only together with *has_units, so a caller must
    // look at the flag first.
    const std::size_t open = value.rfind('[');
    if (open == std::string_view::npos) {
        return;
    }
    double v = 0.0;
    const std::string_view before = without_blanks_around(value.substr(0, open));
    if (parse_decimal(before, &v)) {
        *number = before;
        *units = value.substr(open + 1, value.size() - open - 2);
        *has_units = true;
    }
}

// A keyword of a message's header or metadata: given again, it begins the
// next message.
bool message_keyword(const std::string& key)
{
    static const char* const k_message_keywords[] = {"CREATION_DATE", "ORIGINATOR",  "OBJECT_NAME",
                                                     "OBJECT_ID",     "CENTER_NAME", "REF_FRAME",
                                                     "TIME_SYSTEM",   "MEAN_ELEMENT_THEORY"};
    return std::any_of(std::begin(k_message_keywords), std::end(k_message_keywords),
                       [&](const char* k) { return key == k; });
}

// The messages of a KVN text as they are read: the one at hand, with its
// keywords so far.
class KvnReader {
public:
    explicit KvnReader(const OmmSetTaker& take) : take_(take) {}

    std::string read(std::string_view text);

private:
    void begin_message(int line)
    {
        // The set at hand has to go out before set_ is overwritten below.
        finish_message();
        set_ = OmmSet{};
        set_.where = "message " + std::to_string(++messages_) + ", line " + std::to_string(line);
        seen_.clear();
        open_ = true;
    }
    void finish_message()
    {
        // Without open_, an empty set would go out before the first message, as begin_message also
        // calls this then.
        if (open_) {
            take_(std::move(set_));
            open_ = false;
        }
    }

    const OmmSetTaker& take_;
    OmmSet set_;
    std::unordered_set<std::string> seen_; // the keywords of the message at hand
    int messages_ = 0;
    bool open_ = false;
};

std::string KvnReader::read(std::string_view text)
{
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = without_blanks_around(text.substr(0, end));
        // A last line without a line end takes all that is left, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t space = line.find_first_of(" \t");
        if (line.empty() || upper_case(line.substr(0, space)) == "COMMENT") {
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string_view keyword = without_blanks_around(line.substr(0, equals));
        if (equals == std::string_view::npos || !keyword_form(keyword)) {
            const std::string block = upper_case(line);
            // Bounds such as META_START hold no "=" and are passed over; they neither begin nor
            // end a message.
            if (keyword_form(line) && (block.ends_with("_START") || block.ends_with("_STOP"))) {
                continue; // a block's bounds
            }
            // Messages already handed over stay with the taker; the one at hand is dropped.
            return "line " + std::to_string(number) + ": not a KEYWORD = value line";
        }
        const std::string key = upper_case(keyword);
        // A message begins at the first keyword, at a version line, or where a keyword comes again
        // that opened the message or belongs to its header or metadata. So sets that each start
        // with NORAD_CAT_ID part there, while a second MEAN_MOTION further down stays in the same
        // message as one more field. front() is valid here, because an open message has received
        // its first field in the pass that opened it.
        if (!open_ || key == "CCSDS_OMM_VERS" ||
            (seen_.count(key) != 0 && (key == set_.fields.front().first || message_keyword(key)))) {
            begin_message(number);
        }
        seen_.insert(key);
        std::string_view value;
        std::string_view units;
        bool has_units = false;
        split_units(without_blanks_around(line.substr(equals + 1)), &value, &units, &has_units);
        // The first units problem of a message is kept; later ones do not replace it.
        if (has_units && set_.problem.empty()) {
            set_.problem = units_problem(key, units);
        }
        set_.fields.emplace_back(key, std::string(value));
    }
    // No further keyword follows to push out the last message.
    finish_message();
    return "";
}

} // namespace

std::string read_omm_kvn(std::string_view text, const OmmSetTaker& take)
{
    KvnReader reader(take);
    return reader.read(text);
}
