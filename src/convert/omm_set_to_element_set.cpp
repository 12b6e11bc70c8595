/*
 * Checks the keywords of one OMM set and fills an element set from them, or says why the set is
 * refused. OmmReader looks values up as text, converts them and tests their ranges; its checks
 * return false after storing a reason. read_fields chains the checks so that the first failure
 * ends the reading, and omm_set_to_element_set puts that reason into a message with the file, the
 * place and the name of the set.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "common/input_text.h"
#include "convert/omm_sets.h"

namespace {

constexpr long k_largest_catalogue_number = 999999999; // nine digits
constexpr double k_largest_carried_word = 65535.0;     // the element file's carried numbers
constexpr double k_largest_revolution = 2147483647.0;  // the orbit number's 32 bits


// Reads one OMM set's values; the first problem found goes into *problem.
class OmmReader {
public:
    // Keeps a reference and a pointer, no copies: the OMM set and the problem string must outlive
    // the reader.
    OmmReader(const OmmSet& omm, std::string* problem) : omm_(omm), problem_(problem) {}

    // The value of a keyword; empty when absent or blank.
    std::string_view value(std::string_view keyword) const
    {
        // The first match wins, so a second value for a keyword would go unseen here; read_fields
        // therefore calls each_keyword_once before it relies on any value. The view returned
        // points into the set's own strings.
        for (const auto& [key, text] : omm_.fields) {
            if (key == keyword) {
                return text;
            }
        }
        return {};
    }

    bool present(std::string_view keyword)
    {
        // A keyword that is there with an empty value counts as missing too.
        if (value(keyword).empty()) {
            return fail("the keyword " + std::string(keyword) + " is missing");
        }
        return true;
    }

    // A required decimal within [low, high] (below high when open).
    bool decimal(std::string_view keyword, double low, double high, double* out, bool open_above = false)
    {
        if (!present(keyword)) {
            return false;
        }
        return decimal_as_given(keyword, low, high, out, open_above);
    }

    // A decimal that is 0 when absent.
    bool optional_decimal(std::string_view keyword, double low, double high, double* out)
    {
        *out = 0.0;
        // Only an absent or empty value gives 0; one that is there but malformed or out of range
        // still refuses the set.
        return value(keyword).empty() || decimal_as_given(keyword, low, high, out, false);
    }

    // A whole number from 0 to high, 0 when absent; "12.0" is not whole.
    bool optional_whole(std::string_view keyword, double high, long* out)
    {
        *out = 0;
        const std::string_view text = value(keyword);
        if (text.empty()) {
            return true;
        }
        double v = 0.0;
        // The character test shuts out a minus sign, a point and an exponent, so no lower bound
        // need be tested. The test against high comes before the cast to long, which must be able
        // to hold the value.
        if (text.find_first_not_of("+0123456789") != std::string_view::npos || !parse_decimal(text, &v) ||
            v > high) {
            return fail(std::string(keyword) + " " + quoted_token(text) + " is not a whole number from 0 to " +
                        bound_text(high));
        }
        *out = static_cast<long>(v);
        return true;
    }

    bool catalogue(long* out)
    {
        if (!present("NORAD_CAT_ID")) {
            return false;
        }
        const std::string_view text = value("NORAD_CAT_ID");
        long number = 0;
        // Only digits get through to parse_catalogue_number, so a number with a letter in it, as
        // two-line sets may have, is refused here.
        if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos ||
            !parse_catalogue_number(text, &number) || number > k_largest_catalogue_number) {
            return fail("NORAD_CAT_ID " + quoted_token(text) + " is not a catalogue number (up to nine digits)");
        }
        *out = number;
        return true;
    }

    bool epoch(int* year, double* day)
    {
        if (!present("EPOCH")) {
            return false;
        }
        const std::string_view text = value("EPOCH");
        if (!omm_epoch_day(text, year, day)) {
            return fail("EPOCH " + quoted_token(text) +
                        " is not a date and time (YYYY-MM-DDThh:mm:ss or YYYY-DDDThh:mm:ss, in UTC)");
        }
        return true;
    }

    // Where the set states the keyword, its value is one of those allowed.
    bool stated_as(std::string_view keyword, std::string_view first, std::string_view second, const char* meaning)
    {
        // The value is put into upper case before it is compared, so first and second must be
        // given in upper case: "Teme" matches "TEME". An empty second means that one value alone
        // is allowed.
        const std::string_view text = value(keyword);
        if (text.empty()) {
            return true;
        }
        const std::string given = upper_case(text);
        if (given == first || (!second.empty() && given == second)) {
            return true;
        }
        return fail(std::string(keyword) + " " + quoted_token(text) + " is not " + std::string(first) +
                    (second.empty() ? "" : " or " + std::string(second)) + "; " + meaning);
    }

    // No keyword is given twice: which would be meant?
    bool each_keyword_once()
    {
        std::vector<std::string_view> keys;
        for (const auto& field : omm_.fields) {
            keys.push_back(field.first);
        }
        // Sorting brings equal keywords together for adjacent_find. With several repeated, the
        // first in alphabetical order is reported, not the first in the message.
        std::sort(keys.begin(), keys.end());
        const auto twice = std::adjacent_find(keys.begin(), keys.end());
        return twice == keys.end() || fail("the keyword " + std::string(*twice) + " is given twice");
    }

    // A check's problem, when there is one.
    bool sound(const std::string& problem) { return problem.empty() || fail(problem); }

    // Returns false so that a check can store its reason and end in one statement. A later call
    // overwrites the reason, so callers stop at the first failure.
    bool fail(const std::string& reason)
    {
        *problem_ = reason;
        return false;
    }

private:
    bool decimal_as_given(std::string_view keyword, double low, double high, double* out, bool open_above)
    {
        const std::string_view text = value(keyword);
        if (!parse_decimal(text, out)) {
            return fail(std::string(keyword) + " " + quoted_token(text) + " is not a number");
        }
        // The bounds themselves are allowed, except high when open_above is set: an eccentricity
        // of 1 is refused, while an inclination of 180 passes.
        if (*out < low || *out > high || (open_above && *out == high)) {
            return fail(std::string(keyword) + " " + quoted_token(text) + " is not a number from " +
                        bound_text(low) + (open_above ? " to below " : " to ") + bound_text(high));
        }
        return true;
    }

    const OmmSet& omm_;
    std::string* problem_;
};

// The && chain runs from left to right and stops at the first false, so its order decides which
// reason is reported. The designator must already be in *set. After a failure *set holds just the
// fields read up to then.
bool read_fields(OmmReader* r, ElementSet* set, long* element_number)
{
    return r->each_keyword_once() && r->catalogue(&set->catalogue) &&
           r->sound(designator_problem(set->designator)) &&
           r->stated_as("CENTER_NAME", "EARTH", "", "the set's orbit is not about the earth") &&
           r->stated_as("REF_FRAME", "TEME", "", "the elements are in another frame") &&
           r->stated_as("TIME_SYSTEM", "UTC", "", "the epoch is in another time system") &&
           r->stated_as("MEAN_ELEMENT_THEORY", "SGP4", "SGP", "the elements are of another theory") &&
           r->epoch(&set->epoch_year, &set->epoch_day) &&
           r->decimal("MEAN_MOTION", 1e-9, 100.0, &set->mean_motion) &&
           r->decimal("ECCENTRICITY", 0.0, 1.0, &set->eccentricity, true) &&
           r->decimal("INCLINATION", 0.0, 180.0, &set->inclination) &&
           r->decimal("RA_OF_ASC_NODE", 0.0, 360.0, &set->raan) &&
           r->decimal("ARG_OF_PERICENTER", 0.0, 360.0, &set->arg_perigee) &&
           r->decimal("MEAN_ANOMALY", 0.0, 360.0, &set->mean_anomaly) &&
           r->decimal("MEAN_MOTION_DOT", -1.0, 1.0, &set->first_derivative) &&
           r->optional_decimal("MEAN_MOTION_DDOT", -1.0, 1.0, &set->second_derivative) &&
           r->optional_decimal("BSTAR", -1e3, 1e3, &set->drag) &&
           r->optional_whole("ELEMENT_SET_NO", k_largest_carried_word, element_number) &&
           r->optional_whole("REV_AT_EPOCH", k_largest_revolution, &set->revolution);
}

} // namespace

bool omm_set_to_element_set(const OmmSet& omm, const std::string& file_name, ElementSet* set,
                            RejectedSet* rejected)
{
    std::string problem;
    OmmReader reader(omm, &problem);
    *set = ElementSet{};
    // Name and designator are stored before any check: read_fields tests the designator from *set,
    // and a refusal can name the set.
    set->name = std::string(reader.value("OBJECT_NAME"));
    set->designator = std::string(reader.value("OBJECT_ID"));
    long element_number = 0;
    // A set the reader could not take as a whole keeps that reason; its fields are not checked.
    if (!omm.problem.empty()) {
        problem = omm.problem;
    } else if (read_fields(&reader, set, &element_number)) {
        // The cast to int loses nothing, as read_fields has held the number to
        // k_largest_carried_word.
        set->element_number = static_cast<int>(element_number);
        // A set without a name is called by its number, so catalogue 12345 gives the name "12345".
        // This happens on success only; a refused set stays unnamed.
        if (set->name.empty()) {
            set->name = std::to_string(set->catalogue);
        }
        return true;
    }
    *rejected = RejectedSet{};
    rejected->name = set->name;
    // Read afresh, because the checks may have stopped before the catalogue number or never begun.
    // If it cannot be read the field stays 0, and this adds no second reason.
    long catalogue = 0;
    const std::string_view number = reader.value("NORAD_CAT_ID");
    if (number.find_first_not_of("0123456789") == std::string_view::npos && parse_catalogue_number(number, &catalogue)) {
        rejected->catalogue = catalogue;
    }
    // For file sets.csv, place "row 3" and name ALPHA this gives "sets.csv: row 3 (ALPHA): the
    // keyword EPOCH is missing"; without a name the brackets go too.
    rejected->problem = file_name + ": " + omm.where + (set->name.empty() ? "" : " (" + set->name + ")") + ": " + problem;
    return false;
}
