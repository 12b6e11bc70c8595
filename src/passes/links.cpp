/*
 * Reads the lines of the frequencies file into the radios of the satellites they name, and works
 * out Doppler shifts. read_links takes the words before the first setting as the satellite's name,
 * has read_line gather the settings in a LineRadio of the line's own, and merges that into the
 * chosen satellites once the checks have passed. A refused line therefore leaves the satellites as
 * they were. The Doppler functions keep no state; they take Hz and km/s.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/constants.h"
#include "common/input_text.h"
#include "elements/choose_sets.h"
#include "common/station_files.h"
#include "passes/passes.h"

namespace {

// The lowest and highest frequency a line may give, MHz.
constexpr double k_lowest_mhz = 1.0;
constexpr double k_highest_mhz = 300000.0;
// The largest calibration offset a line may give, kHz, and the largest
// error of a radio's reference, parts per million.
constexpr double k_largest_offset_khz = 50.0;
constexpr double k_largest_ppm = 100.0;

// The line's white-space separated words.
std::vector<std::string> words_of(std::string_view line)
{
    std::vector<std::string> words;
    InputText in{line};
    for (std::string_view word = next_token(&in); !word.empty(); word = next_token(&in)) {
        words.emplace_back(word);
    }
    return words;
}

// The first such word ends the satellite's name on a line, so a name may run over several words
// but can hold no equals sign.
bool is_setting(const std::string& word)
{
    return word.find('=') != std::string::npos || upper_case(word) == "INVERTING";
}

// -1 stands for a catalogue text that does not parse as a number.
long catalogue_of(const LinkedSatellite& sat)
{
    long number = 0;
    return parse_catalogue_number(sat.catalogue, &number) ? number : -1;
}

// The satellites a choice names: those it fits as tle2kepc reads it, else
// those it fits loosely.
std::vector<LinkedSatellite*> chosen(const std::string& choice, std::vector<LinkedSatellite>* satellites)
{
    // The pointers lead into *satellites, so they hold only as long as that vector does not grow.
    std::vector<LinkedSatellite*> fits;
    for (LinkedSatellite& sat : *satellites) {
        if (choice_fits(choice, sat.name, catalogue_of(sat))) {
            fits.push_back(&sat);
        }
    }
    // The loose comparison is tried only when the strict one found nothing, so it cannot add
    // satellites to a strict match.
    if (fits.empty()) {
        for (LinkedSatellite& sat : *satellites) {
            if (choice_fits_loosely(choice, sat.name)) {
                fits.push_back(&sat);
            }
        }
    }
    return fits;
}

// What one line gives.
struct LineRadio : Radio {
    // Tells offset=0 from no offset at all, since both leave the value at 0.0. has_ppm does the
    // same for ppm.
    bool has_offset = false;
    bool has_ppm = false;
};

// One line read: the radio it gives, or a problem.
bool read_line(const std::vector<std::string>& words, std::size_t first_setting, LineRadio* radio, std::string* problem)
{
    for (std::size_t i = first_setting; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (upper_case(w) == "INVERTING") {
            radio->inverting = true;
            continue;
        }
        const std::size_t eq = w.find('=');
        // Without an equals sign eq is npos and key is the whole word. The branches below
        // therefore test eq as well, and a bare "down" ends in the message about unknown settings.
        const std::string key = upper_case(w.substr(0, eq));
        if (eq != std::string::npos && key == "OFFSET") {
            double khz = 0.0;
            if (!parse_decimal(w.substr(eq + 1), &khz) || !(khz >= -k_largest_offset_khz && khz <= k_largest_offset_khz)) {
                *problem = quoted_token(w) + " is not an offset in kHz (-50 to 50)";
                return false;
            }
            // The file gives kHz and Radio keeps Hz: offset=-3.5 becomes -3500.
            radio->offset = khz * 1000.0;
            radio->has_offset = true;
            continue;
        }
        if (eq != std::string::npos && key == "PPM") {
            double ppm = 0.0;
            if (!parse_decimal(w.substr(eq + 1), &ppm) || !(ppm >= -k_largest_ppm && ppm <= k_largest_ppm)) {
                *problem = quoted_token(w) + " is not a reference error in ppm (-100 to 100)";
                return false;
            }
            radio->ppm = ppm;
            radio->has_ppm = true;
            continue;
        }
        if (eq == std::string::npos || (key != "DOWN" && key != "UP")) {
            *problem = quoted_token(w) + " is neither down=MHz, up=MHz, offset=kHz, ppm=N nor inverting";
            return false;
        }
        double mhz = 0.0;
        if (!parse_decimal(w.substr(eq + 1), &mhz) || !(mhz >= k_lowest_mhz && mhz <= k_highest_mhz)) {
            *problem = quoted_token(w) + " is not a frequency in MHz (1 to 300000)";
            return false;
        }
        std::vector<double>& links = key == "DOWN" ? radio->down : radio->up;
        // Exact comparison works here because equal MHz values go through the same multiplication.
        // Downlinks and uplinks are searched apart, so one frequency may stand in both lists.
        if (std::find(links.begin(), links.end(), mhz * 1e6) != links.end()) {
            *problem = quoted_token(w) + " is given twice";
            return false;
        }
        links.push_back(mhz * 1e6);
    }
    // inverting alone is not enough, but an offset or a ppm may stand on a line without
    // frequencies.
    if (!radio->any() && !radio->has_offset && !radio->has_ppm) {
        *problem = "it gives no frequency (down=MHz or up=MHz)";
        return false;
    }
    return true;
}

} // namespace

std::vector<std::string> read_links(std::string_view text, std::vector<LinkedSatellite>* satellites)
{
    std::vector<std::string> problems;
    for (const auto& [number, line] : commented_lines(text)) {
        const std::vector<std::string> words = words_of(line);
        if (words.empty()) {
            continue;
        }
        const std::string where = std::string(frequencies_file_name) + ": line " + std::to_string(number) + ": ";
        std::size_t first_setting = 0;
        while (first_setting < words.size() && !is_setting(words[first_setting])) {
            ++first_setting;
        }
        if (first_setting == 0) {
            problems.push_back(where + "it names no satellite before " + quoted_token(words[0]));
            continue;
        }
        // The name's words are joined by single blanks, however wide the gaps in the file. "ISS
        // (ZARYA) down=145.8" has its first setting at word 2 and gives the choice "ISS (ZARYA)".
        std::string choice = words[0];
        for (std::size_t i = 1; i < first_setting; ++i) {
            choice += " " + words[i];
        }
        LineRadio radio;
        std::string problem;
        if (!read_line(words, first_setting, &radio, &problem)) {
            problems.push_back(where + problem);
            continue;
        }
        const std::vector<LinkedSatellite*> fits = chosen(choice, satellites);
        if (fits.empty()) {
            problems.push_back(where + "no satellite of kepc.dat is " + quoted_token(choice));
            continue;
        }
        // The lines of one satellite, under any of its names, add up; a
        // frequency an earlier line gave it refuses the line.
        std::string again;
        // The checks go over all the chosen satellites before the first is changed. Merging in the
        // same loop would leave some satellites altered when a later one refuses the line. again
        // keeps the first clash found.
        for (const LinkedSatellite* sat : fits) {
            for (const auto& [given, before] : {std::pair{&radio.down, &sat->radio.down}, std::pair{&radio.up, &sat->radio.up}}) {
                for (const double f : *given) {
                    if (again.empty() && std::find(before->begin(), before->end(), f) != before->end()) {
                        // The address of the list tells whether a downlink or an uplink clashed.
                        again = std::string(given == &radio.down ? "down=" : "up=") + bound_text(f / 1e6) +
                                " is given for " + masked_text(sat->name) + " on an earlier line";
                    }
                }
            }
        }
        for (const LinkedSatellite* sat : fits) {
            if (again.empty() && radio.has_offset && sat->radio.offset != 0.0) {
                again = "an offset is given for " + masked_text(sat->name) + " on an earlier line";
            }
            if (again.empty() && radio.has_ppm && sat->radio.ppm != 0.0) {
                again = "a ppm is given for " + masked_text(sat->name) + " on an earlier line";
            }
        }
        if (!again.empty()) {
            problems.push_back(where + again);
            continue;
        }
        for (LinkedSatellite* sat : fits) {
            sat->radio.down.insert(sat->radio.down.end(), radio.down.begin(), radio.down.end());
            sat->radio.up.insert(sat->radio.up.end(), radio.up.begin(), radio.up.end());
            // Joined by or, so a later line without the word does not clear it.
            sat->radio.inverting = sat->radio.inverting || radio.inverting;
            // The sum has at most one term that is not zero: a satellite that already had an
            // offset refused the line above, and a line without one adds 0.0. The same goes for
            // ppm.
            sat->radio.offset += radio.offset;
            sat->radio.ppm += radio.ppm;
        }
    }
    return problems;
}

// A receding satellite is heard lower: 145.8 MHz at 6 km/s comes in about 2918 Hz below its
// nominal frequency.
double downlink_heard(double nominal, double range_rate)
{
    return nominal * (1.0 - range_rate / k_light_speed);
}

// Undoes downlink_heard by dividing by the same factor, so the station sends higher while the
// satellite recedes.
double uplink_sent(double nominal, double range_rate)
{
    return nominal / (1.0 - range_rate / k_light_speed);
}

double own_signal_drift(double up, double down, bool inverting, double range_rate)
{
    const double beta = range_rate / k_light_speed;
    return inverting ? (up - down) * beta : -(up + down) * beta;
}

