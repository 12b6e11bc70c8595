#include "common/input_text.h"
#include "elements/choose_sets.h"

bool parse_catalogue_number(std::string_view field, long* value)
{
    std::string_view s = blank_trimmed(field);
    if (s.empty()) {
        return false;
    }
    long lead = 0;
    if (s.size() == 5 && s[0] >= 'A' && s[0] <= 'Z' && s[0] != 'I' && s[0] != 'O') {
        lead = 10 + (s[0] - 'A') - (s[0] > 'I' ? 1 : 0) - (s[0] > 'O' ? 1 : 0);
        s.remove_prefix(1);
    }
    long rest = 0;
    if (!blank_padded_whole(s, &rest)) {
        return false;
    }
    *value = lead * 10000 + rest;
    return true;
}
