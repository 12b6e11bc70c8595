/*
 * Checks an international designator by its length and character by character, and returns an
 * empty string when it is sound, else a message that quotes it.
 */
#include <string>

#include "common/input_text.h"
#include "convert/element_sets.h"

std::string designator_problem(std::string_view designator)
{
    const auto digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i) {
            if (i >= designator.size() || designator[i] < '0' || designator[i] > '9') {
                return false;
            }
        }
        return true;
    };
    bool sound = designator.empty();
    // 1998-067A has the least length, 9: four digits, a dash, three digits and one letter. Lengths
    // 10 and 11 leave room for a second and third letter.
    if (!sound && designator.size() >= 9 && designator.size() <= 11 && digits(0, 4) && designator[4] == '-' &&
        digits(5, 3)) {
        sound = true;
        for (std::size_t i = 8; i < designator.size(); ++i) {
            sound = sound && designator[i] >= 'A' && designator[i] <= 'Z';
        }
    }
    return sound ? "" : "the international designator " + quoted_token(designator) +
                            " is not of the form YYYY-NNNP (a year, a launch number and one to three letters, "
                            "such as 1998-067A)";
}
