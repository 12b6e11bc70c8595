/*
 * Turns the text of an OMM epoch into a year and a day of the year with its fraction. The date
 * gives a whole day; the time of day becomes a whole number of units since midnight, the unit set
 * by how many decimals the seconds have. The fraction of the day is then worked out in integers
 * and written as decimal digits, and one conversion of the joined text gives the double, so no
 * rounding happens before that last step.
 */
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>

#include "common/calendar.h"
#include "common/constants.h"
#include "convert/omm_sets.h"

namespace {

constexpr int k_most_second_digits = 9; // the time of day is read to the nanosecond
constexpr int k_long_fraction_digits = 20; // a fraction of a day that no decimal ends
constexpr int k_first_satellite_year = 1957; // no element set is older

// Writes *value only when all count characters are digits; a text too short for them fails rather
// than being read past its end.
bool digits_at(std::string_view s, std::size_t at, std::size_t count, int* value)
{
    if (at + count > s.size()) {
        return false;
    }
    int v = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
        v = v * 10 + (s[i] - '0');
    }
    *value = v;
    return true;
}

std::int64_t power_of_ten(int n)
{
    std::int64_t p = 1;
    while (n-- > 0) {
        p *= 10;
    }
    return p;
}

// How often factor divides n.
int times_divided(std::int64_t n, std::int64_t factor)
{
    // n must not be 0, since 0 divides without end; the denominators passed in are at least 1.
    int count = 0;
    while (n % factor == 0) {
        n /= factor;
        ++count;
    }
    return count;
}

// The digits after the point of units / per_day, a fraction below 1: the
// shortest decimal that is the fraction exactly, else 20 digits of it.
std::string fraction_digits(std::int64_t units, std::int64_t per_day)
{
    // Lowest terms come first, or a factor 3 of the day's seconds would hide a decimal that ends:
    // 21600 / 86400 becomes 1 / 4. At midnight units is 0, the fraction 0 / 1 and the digits "0".
    const std::int64_t common = std::gcd(units, per_day);
    const std::int64_t numerator = units / common;
    const std::int64_t denominator = per_day / common;
    const int twos = times_divided(denominator, 2);
    const int fives = times_divided(denominator, 5);
    std::int64_t rest = denominator;
    for (int i = 0; i < twos; ++i) {
        rest /= 2;
    }
    for (int i = 0; i < fives; ++i) {
        rest /= 5;
    }
    std::string digits;
    // A fraction in lowest terms ends as a decimal only if its denominator has no prime factors
    // but 2 and 5. For 1 / 4, twos is 2 and fives 0, so places is 2 and scaled is 1 * (100 / 4) =
    // 25.
    if (rest == 1) {
        // denominator divides 10^places: the decimal ends after places digits.
        const int places = twos > fives ? twos : fives;
        const std::int64_t scaled = numerator * (power_of_ten(places) / denominator);
        digits = std::to_string(scaled);
        // Leading zeros are lost in the integer and put back here: 01:30:00 is 1 / 16, scaled is
        // 625 and places 4, which gives "0625".
        if (digits.size() < static_cast<std::size_t>(places)) {
            digits.insert(0, static_cast<std::size_t>(places) - digits.size(), '0');
        }
        return digits;
    }
    // Long division, a digit a turn. The remainder stays below the denominator, at most a day in
    // nanoseconds, so ten times it fits 64 bits.
    std::int64_t remainder = numerator;
    for (int i = 0; i < k_long_fraction_digits; ++i) {
        remainder *= 10;
        digits += static_cast<char>('0' + remainder / denominator);
        remainder %= denominator;
    }
    return digits;
}

// The day of the year from the date: MM-DD, or DDD.
bool day_of_year(std::string_view date, int year, int* day)
{
    const int length = is_leap_year(year) ? 366 : 365;
    int month = 0;
    int date_of_month = 0;
    if (date.size() == 5 && date[2] == '-' && digits_at(date, 0, 2, &month) && digits_at(date, 3, 2, &date_of_month)) {
        if (month < 1 || month > 12 || date_of_month < 1) {
            return false;
        }
        // The month's length is the distance to the first of the next month, which for December
        // lies in the next year; leap years need no table here.
        const int next_month_year = month == 12 ? year + 1 : year;
        const int next_month = month == 12 ? 1 : month + 1;
        const std::int64_t month_length =
            days_from_civil(next_month_year, next_month, 1) - days_from_civil(year, month, 1);
        if (date_of_month > month_length) {
            return false;
        }
        *day = static_cast<int>(days_from_civil(year, month, date_of_month) - days_from_civil(year, 1, 1)) + 1;
        return true;
    }
    return date.size() == 3 && digits_at(date, 0, 3, day) && *day >= 1 && *day <= length;
}

} // namespace

bool omm_epoch_day(std::string_view text, int* year, double* day)
{
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) {
        text.remove_suffix(1);
    }
    const std::size_t t = text.find('T');
    // The test t < 5 comes before text[4] and the substr from 5, and keeps both within the text.
    if (t == std::string_view::npos || t < 5 || text[4] != '-' || !digits_at(text, 0, 4, year) ||
        *year < k_first_satellite_year) {
        return false;
    }
    int whole_day = 0;
    if (!day_of_year(text.substr(5, t - 5), *year, &whole_day)) {
        return false;
    }
    const std::string_view time = text.substr(t + 1);
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (time.size() < 8 || time[2] != ':' || time[5] != ':' || !digits_at(time, 0, 2, &hour) ||
        !digits_at(time, 3, 2, &minute) || !digits_at(time, 6, 2, &second) || hour > 23 || minute > 59 ||
        second > 59) {
        return false;
    }
    std::int64_t units = 0; // of 10^-k_most_second_digits s since midnight
    int places = 0;
    if (time.size() > 8) {
        if (time[8] != '.' || time.size() == 9) {
            return false;
        }
        for (std::size_t i = 9; i < time.size(); ++i) {
            if (time[i] < '0' || time[i] > '9') {
                return false;
            }
            // Digits past the ninth must still be digits but are dropped, not rounded; this keeps
            // units within 64 bits.
            if (places < k_most_second_digits) {
                units = units * 10 + (time[i] - '0');
                ++places;
            }
        }
    }
    // The unit follows the decimals read: 00:00:00.000864 has places 6 and units 864, of
    // 86400000000 in a day, which gives the digits "00000001".
    const std::int64_t per_second = power_of_ten(places);
    units += (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * per_second;
    // Day and fraction are joined as text and converted once; adding a fraction already rounded to
    // whole_day could change the last bit.
    const std::string day_text = std::to_string(whole_day) + "." + fraction_digits(units, k_whole_seconds_per_day * per_second);
    *day = std::strtod(day_text.c_str(), nullptr);
    return true;
}
