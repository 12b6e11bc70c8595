/*
 * Splits a daemon's address into host and port. The text's first character and its colons decide
 * which form it is, a port is read where the form carries one, and the host is checked last. Both
 * results are held in locals until then, so a refused text leaves the caller's host and port as
 * they were.
 */
#include <string>

#include "common/input_text.h"
#include "track/track.h"

namespace {

bool host_characters(const std::string& host)
{
    if (host.empty() || host.size() > 255) {
        return false;
    }
    // The colon and the percent sign are let through for IPv6 addresses and their zone suffixes.
    for (const char c : host) {
        const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-' || c == '_' || c == ':' || c == '%';
        if (!fits) {
            return false;
        }
    }
    return true;
}

bool port_text(const std::string& text, int* port)
{
    double value = 0.0;
    // The digits are checked before parsing, so a sign, a point, an exponent or a space is
    // refused; 0 and 65536 fail the range.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || !parse_decimal(text, &value) ||
        value < 1.0 || value > 65535.0) {
        return false;
    }
    *port = static_cast<int>(value);
    return true;
}

} // namespace

bool read_daemon_address(const std::string& text, std::string* host, int* port)
{
    int read_port = *port;
    std::string read_host;
    if (!text.empty() && text[0] == '[') {
        // [IPV6] or [IPV6]:PORT
        const std::size_t close = text.find(']');
        if (close == std::string::npos) {
            return false;
        }
        // For "[::1]:4533" close is 4, so the host is "::1" and rest is ":4533"; a colon with
        // nothing after it is refused by port_text.
        read_host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty() && (rest[0] != ':' || !port_text(rest.substr(1), &read_port))) {
            return false;
        }
        if (read_host.find(':') == std::string::npos) {
            return false; // brackets hold an IPv6 address only
        }
    } else if (const std::size_t colon = text.find(':'); colon == std::string::npos) {
        read_host = text; // HOST
    } else if (text.find(':', colon + 1) != std::string::npos) {
        read_host = text; // a bare IPv6 address: its port can only be given in brackets
    } else {
        read_host = text.substr(0, colon); // HOST:PORT
        if (!port_text(text.substr(colon + 1), &read_port)) {
            return false;
        }
    }
    // An empty host, as from "", "[]" or ":4533", is refused by this point at the latest.
    if (!host_characters(read_host)) {
        return false;
    }
    *host = read_host;
    *port = read_port;
    return true;
}
