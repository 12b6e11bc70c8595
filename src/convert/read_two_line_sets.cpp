/*
 * Reads two-line element sets, with or without a name line, into accepted sets, rejected sets and
 * a count of stray lines. The text is cut into numbered lines; the main loop then finds where a
 * set starts, and read_line_1 and read_line_2 check and convert its fixed columns through a
 * SetReader. The reader and the loop share one problem string: it is cleared before each set, the
 * first failed check fills it, and its being empty at the end is what accepts the set. Within a
 * line the form check has to come first, since the column reads rely on its length of 69. A bad
 * set does not stop the reading.
 */
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/calendar.h"
#include "common/input_text.h"
#include "convert/element_sets.h"

namespace {

struct Line {
    // A view into the caller's text, which must outlive the line.
    std::string_view text;
    int number;
};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Without the blanks at its end.
std::string_view trim_end(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The file's lines, without their line ends (LF, CR LF or a lone CR),
// numbered from 1.
std::vector<Line> split_lines(std::string_view text)
{
    // "a\r\nb" gives two lines, as CR LF is removed as one end; counted as two, it would add an
    // empty line and shift the later numbers. A line end at the very end of the text adds no empty
    // line.
    std::vector<Line> lines;
    int number = 1;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back({text.substr(0, end), number++});
        if (end == std::string_view::npos) {
            break;
        }
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}

bool is_element_line(std::string_view line, char number)
{
    return !line.empty() && line[0] == number && (line.size() == 1 || line[1] == ' ');
}

// Columns from to to (counted from 1) of a 69-column element line.
std::string_view columns(std::string_view line, int from, int to)
{
    // Columns 3 to 7 become substr(2, 5). substr throws if the line ends before from - 1, so call
    // this only after line_form has passed the line.
    return line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

// A plain decimal: optional sign, digits with an optional point, no exponent.
bool plain_decimal(std::string_view field, double* value)
{
    // The characters are checked before strtod sees them, because strtod would also take "1e5",
    // "inf" or hexadecimal and stop quietly at a stray character. ".5" and "5." pass; a blank
    // inside the number does not.
    std::string_view s = blank_trimmed(field);
    std::size_t at = 0;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        ++at;
    }
    int digits = 0;
    bool point = false;
    for (; at < s.size(); ++at) {
        if (is_digit(s[at])) {
            ++digits;
        } else if (s[at] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Refuses an empty field, a lone sign and a lone point.
    if (digits == 0) {
        return false;
    }
    *value = std::strtod(std::string(s).c_str(), nullptr);
    return true;
}

// A number with an assumed leading point and a power of ten: " 38550-4" is
// 0.38550e-4; blanks in the mantissa read as zeros.
bool assumed_point_exponent(std::string_view field, double* value)
{
    // Eight columns: the sign, five digits of mantissa, the sign of the exponent and its one
    // digit.
    if (field.size() != 8 || (field[0] != ' ' && field[0] != '+' && field[0] != '-') ||
        (field[6] != '-' && field[6] != '+') || !is_digit(field[7])) {
        return false;
    }
    // "-11606-4" is built up as "-0.11606e-4"; a leading "+" or blank is simply left out.
    std::string text = field[0] == '-' ? "-0." : "0.";
    for (char c : field.substr(1, 5)) {
        if (c != ' ' && !is_digit(c)) {
            return false;
        }
        text += c == ' ' ? '0' : c;
    }
    text += 'e';
    text += field.substr(6, 2);
    *value = std::strtod(text.c_str(), nullptr);
    return true;
}

} // namespace

namespace {

// Digits count as their value, a minus sign as 1 and other characters as 0; the last digit of the
// sum is the result. "2 25544 -" would give 2 + 20 + 1 = 23, so 3. Column 69 is left out, as it
// holds the checksum itself.
int checksum_of(std::string_view line)
{
    int sum = 0;
    for (char c : line.substr(0, 68)) {
        if (is_digit(c)) {
            sum += c - '0';
        } else if (c == '-') {
            sum += 1;
        }
    }
    return sum % 10;
}

// Reads one set's lines; the first problem found goes into *problem.
class SetReader {
public:
    // Both the file name and the problem string are held by reference or pointer and must outlive
    // the reader.
    SetReader(const std::string& file, std::string* problem) : file_(file), problem_(problem) {}

    // Must pass before any other check of the same line: it is what guarantees the 69 characters
    // that columns needs. Blanks at the line's end are not counted in that length.
    bool line_form(const Line& line, char number)
    {
        std::string_view text = trim_end(line.text);
        if (!is_element_line(text, number)) {
            return fail(line, std::string("expected line ") + number + " of an element set");
        }
        if (text.size() != 69) {
            return fail(line, std::string("line ") + number + " has " + std::to_string(text.size()) +
                                  " characters; an element line has 69");
        }
        if (!is_digit(text[68])) {
            return fail(line, "the checksum column holds no digit");
        }
        const int sum = checksum_of(text);
        if (sum != text[68] - '0') {
            return fail(line, std::string("checksum ") + text[68] + " does not match the line, whose sum is " +
                                  std::to_string(sum));
        }
        return true;
    }

    // Both bounds are allowed values. *value is compared only once plain_decimal has set it, and a
    // number out of range stays in *value although the result is false.
    bool decimal(const Line& line, int from, int to, const char* what, double low, double high, double* value)
    {
        std::string_view field = columns(trim_end(line.text), from, to);
        if (!plain_decimal(field, value) || *value < low || *value > high) {
            return fail(line, std::string(what) + " \"" + std::string(blank_trimmed(field)) + "\" is not a number from " +
                                  bound_text(low) + " to " + bound_text(high));
        }
        return true;
    }

    bool day_of_year(const Line& line, double* value)
    {
        std::string_view field = columns(trim_end(line.text), 21, 32);
        // Day 1.0 is the start of 1 January, so 366.5 is noon on the last day of a leap year and
        // 367.0 is too late in any year. The limit for the year in question is applied in
        // read_line_1, once the year is known.
        if (!plain_decimal(field, value) || *value < 1.0 || *value >= 367.0) {
            return fail(line, "epoch day \"" + std::string(blank_trimmed(field)) + "\" is not a day of the year");
        }
        return true;
    }

    bool scaled(const Line& line, int from, int to, const char* what, double* value)
    {
        // The field is passed with its blanks, since the first column is the place of the sign.
        std::string_view field = columns(trim_end(line.text), from, to);
        if (!assumed_point_exponent(field, value)) {
            return fail(line, std::string(what) + " \"" + std::string(field) + "\" is not in the form  12345-6");
        }
        return true;
    }

    bool whole(const Line& line, int from, int to, const char* what, long* value)
    {
        std::string_view field = columns(trim_end(line.text), from, to);
        if (!blank_padded_whole(field, value)) {
            return fail(line, std::string(what) + " \"" + std::string(field) + "\" is not a whole number");
        }
        return true;
    }

    bool catalogue(const Line& line, long* value)
    {
        std::string_view field = columns(trim_end(line.text), 3, 7);
        if (!parse_catalogue_number(field, value)) {
            return fail(line, "catalogue number \"" + std::string(field) + "\" is not a number");
        }
        return true;
    }

    // Returns false so that a check can report and leave in one statement. Each call overwrites
    // the problem; the first one stands because callers stop at the first false.
    bool fail(const Line& line, const std::string& reason)
    {
        *problem_ = file_ + ": line " + std::to_string(line.number) + ": " + reason;
        return false;
    }

private:
    const std::string& file_;
    std::string* problem_;
};

// "98067A" is parted into the year 98 and "067A", then joined again with the full year and a dash.
// Text under five characters, or without two leading digits, comes back merely trimmed, for
// designator_problem to judge.
std::string designator_of(std::string_view field)
{
    std::string_view s = blank_trimmed(field);
    if (s.size() < 5 || !is_digit(s[0]) || !is_digit(s[1])) {
        return std::string(s);
    }
    const int yy = (s[0] - '0') * 10 + (s[1] - '0');
    return std::to_string(full_year_of_two_digits(yy)) + "-" + std::string(s.substr(2));
}

bool read_line_1(SetReader* reader, const Line& line, ElementSet* set)
{
    std::string_view text = trim_end(line.text);
    long year = 0;
    long element_number = 0;
    // The chain stops at the first failure, so line_form guards the column reads after it. A
    // failed line may leave *set partly filled; the caller then discards it.
    if (!reader->line_form(line, '1') || !reader->catalogue(line, &set->catalogue) ||
        !reader->whole(line, 19, 20, "epoch year", &year) ||
        !reader->day_of_year(line, &set->epoch_day) ||
        !reader->decimal(line, 34, 43, "first derivative of the mean motion", -1.0, 1.0, &set->first_derivative) ||
        !reader->scaled(line, 45, 52, "second derivative of the mean motion", &set->second_derivative) ||
        !reader->scaled(line, 54, 61, "drag term", &set->drag) ||
        !reader->whole(line, 65, 68, "element set number", &element_number)) {
        return false;
    }
    // A blank in either column is refused here, even where the number itself could be read.
    if (columns(text, 19, 20).find(' ') != std::string_view::npos) {
        return reader->fail(line, "epoch year \"" + std::string(columns(text, 19, 20)) + "\" is not two digits");
    }
    set->epoch_year = full_year_of_two_digits(static_cast<int>(year));
    // Day 366.0 would be the first moment of the next year in a year of 365 days: 365.99 passes
    // there, 366.0 does not.
    if (set->epoch_day >= (is_leap_year(set->epoch_year) ? 367.0 : 366.0)) {
        return reader->fail(line, "epoch day \"" + std::string(blank_trimmed(columns(text, 21, 32))) + "\" lies beyond the " +
                                      std::to_string(is_leap_year(set->epoch_year) ? 366 : 365) + " days of " +
                                      std::to_string(set->epoch_year));
    }
    // Four columns at most, so the value fits an int.
    set->element_number = static_cast<int>(element_number);
    set->designator = designator_of(columns(text, 10, 17));
    if (const std::string problem = designator_problem(set->designator); !problem.empty()) {
        return reader->fail(line, problem);
    }
    return true;
}

// Needs a set that read_line_1 has filled, as its catalogue number is compared with the one here.
bool read_line_2(SetReader* reader, const Line& line, ElementSet* set)
{
    long catalogue = 0;
    if (!reader->line_form(line, '2') || !reader->catalogue(line, &catalogue)) {
        return false;
    }
    if (catalogue != set->catalogue) {
        return reader->fail(line, "catalogue number " + std::to_string(catalogue) + " differs from " +
                                      std::to_string(set->catalogue) + " on line 1");
    }
    std::string_view text = trim_end(line.text);
    std::string_view ecc = columns(text, 27, 33);
    // All seven places must be digits, as the point before them is assumed: "0006703" is
    // 0.0006703.
    for (char c : ecc) {
        if (!is_digit(c)) {
            return reader->fail(line, "eccentricity \"" + std::string(ecc) + "\" is not seven digits");
        }
    }
    set->eccentricity = std::strtod(("0." + std::string(ecc)).c_str(), nullptr);
    // An angle of exactly 360 passes. The lower bound of the mean motion shuts out zero and
    // negative values.
    return reader->decimal(line, 9, 16, "inclination", 0.0, 180.0, &set->inclination) &&
           reader->decimal(line, 18, 25, "right ascension of the node", 0.0, 360.0, &set->raan) &&
           reader->decimal(line, 35, 42, "argument of perigee", 0.0, 360.0, &set->arg_perigee) &&
           reader->decimal(line, 44, 51, "mean anomaly", 0.0, 360.0, &set->mean_anomaly) &&
           reader->decimal(line, 53, 63, "mean motion", 1e-9, 100.0, &set->mean_motion) &&
           reader->whole(line, 64, 68, "revolution number", &set->revolution);
}

} // namespace

void read_two_line_sets(std::string_view text, const std::string& file_name, ElementSetFile* file)
{
    *file = ElementSetFile{};
    const std::vector<Line> lines = split_lines(text);
    // The count goes up with each stray line, but the line number is kept only for the first.
    auto stray = [&](const Line& line) {
        if (file->stray_lines++ == 0) {
            file->first_stray_line = line.number;
        }
    };
    std::string problem;
    SetReader reader(file_name, &problem);
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string_view here = trim_end(lines[i].text);
        if (blank_trimmed(here).empty()) {
            ++i;
            continue;
        }
        // A name is the line just before a line 1; any other line that is
        // no element line belongs to no set.
        std::string name;
        // Taken before a name moves i on, so a named set is reported at its name's line.
        int first_line = lines[i].number;
        if (!is_element_line(here, '1') && !is_element_line(here, '2')) {
            if (i + 1 >= lines.size() || !is_element_line(trim_end(lines[i + 1].text), '1')) {
                stray(lines[i]);
                ++i;
                continue;
            }
            std::string_view n = here;
            // "0 VANGUARD 1" gives the name "VANGUARD 1".
            if (n.substr(0, 2) == "0 ") {
                n.remove_prefix(2);
            }
            name = std::string(blank_trimmed(n));
            ++i;
        }
        const std::string_view line_1 = trim_end(lines[i].text);
        ElementSet set;
        set.line_number = first_line;
        set.name = name;
        // The reader writes to this same string, so a problem left from the set before would
        // reject this one.
        problem.clear();
        std::size_t used = 1;
        if (is_element_line(line_1, '2')) {
            reader.fail(lines[i], "line 2 of an element set without its line 1");
        } else if (read_line_1(&reader, lines[i], &set)) {
            if (i + 1 >= lines.size()) {
                reader.fail(lines[i], "the file ends before line 2 of the element set");
            } else if (read_line_2(&reader, lines[i + 1], &set)) {
                used = 2;
            } else if (is_element_line(trim_end(lines[i + 1].text), '2')) {
                used = 2; // a bad line 2 goes with its set
            }
        } else if (i + 1 < lines.size() && is_element_line(trim_end(lines[i + 1].text), '2')) {
            used = 2;
        }
        if (problem.empty()) {
            // An unnamed set goes by its catalogue number; a rejected one keeps its empty name.
            if (set.name.empty()) {
                set.name = std::to_string(set.catalogue);
            }
            file->sets.push_back(set);
        } else {
            RejectedSet rejected;
            rejected.line_number = first_line;
            rejected.name = name;
            rejected.problem = problem;
            long catalogue = 0;
            // The catalogue number is saved where it can be read, to help identify the rejected
            // set. The line may have failed for its length, hence the check for 7 characters
            // before columns 3 to 7 are cut out.
            if (line_1.size() >= 7 && parse_catalogue_number(line_1.substr(2, 5), &catalogue)) {
                rejected.catalogue = catalogue;
            }
            file->rejected.push_back(rejected);
        }
        i += used;
    }
}
