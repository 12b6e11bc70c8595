// The element-set converter as routines, for its program, the refresh and
// their tests.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// What a conversion is asked for: the command line's choices and options.
struct ConversionRequest {
    std::vector<std::string> chosen; // SATELLITE[=NAME] each; none: every set of the input
    bool skip_missing = false;       // a choice that fits no set is left out, with a warning
    // The words that end the warning of each choice left out, where given
    // (else "; left out"): the refresh says what it keeps in its place.
    std::vector<std::string> left_out_words;
    bool has_base_year = false;
    double base_year = 0.0;          // years since 1900
    std::time_t now = 0;             // the time the sets' ages are taken at
    bool age_warnings = true;        // warn of sets more than 14 days old or ahead
};

// A conversion done.
struct Conversion {
    std::vector<std::string> entries; // the entry of each choice in order (empty: left out), or of every set
    std::string text;                 // the element file: the entries written
    std::vector<std::string> missing; // the choices left out, as written before any =NAME
    std::vector<std::string> entry_warnings; // about the entries: old sets, names cut or shared
};

// Convert the element sets of an input's text into entries of the element
// file.
//
// Given:  text     two- or three-line sets or OMM, as INPUT holds them
//         file     the input's name in messages
//         request  the choices and options
// Returned: the entries and the warnings about them; *warnings gets each
//           warning about the input in order
//
// Notes:
// 1. A conversion that fails throws Refusal (status 1) with the message
//    tle2kepc gives; the warnings before it stay in *warnings.
// 2. The base year is that of ./qthbbs when there is one (see tle2kepc(1)).
Conversion convert_element_sets(std::string_view text, const std::string& file, const ConversionRequest& request,
                                std::vector<std::string>* warnings);

// Convert the element sets named on the command line (see its --help) and
// return the exit status.
int tle2kepc(int argc, char** argv, std::time_t now);
