#include "common/input_text.h"

// Parses a trimmed field of digits; a blank field gives 0 and true, while a sign or inner blank
// fails and leaves *value untouched.
bool blank_padded_whole(std::string_view field, long* value)
{
    std::string_view s = blank_trimmed(field);
    // Nine digits reach at most 999999999, which fits even a 32-bit long.
    if (s.size() > 9) {
        return false;
    }
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}
