#include "common/input_text.h"

// Narrows the view without copying, so the result lives only as long as the caller's text; an
// all-blank field becomes empty.
std::string_view blank_trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}
