// The element sets fetched from the service: http and https through
// libcurl, file:// read as a regular file, each bounded in size and time.
#pragma once

#include <csignal>
#include <ctime>
#include <string>

// What a download brought.
enum class Fetched {
    sets,        // body holds the reply of 200, or the file
    not_updated, // 304, or the service's 403 "has not updated since your last successful download"
    refused,     // the server replied otherwise (http_status, status_line, first_line)
    failed,      // no reply: the transfer failed (problem: libcurl's text, or the file's)
    too_large,   // more than 64 MiB
    stopped,     // a signal asked the run to end
};

struct Download {
    Fetched fetched = Fetched::failed;
    std::string body;
    long http_status = 0;
    std::string status_line; // "HTTP/1.1 404 Not Found"
    std::string first_line;  // of the reply's body
    std::string problem;
};

// The limits of one transfer, seconds and bytes a second.
struct DownloadLimits {
    long connect_seconds = 30;
    long low_speed_bytes = 10; // a transfer slower than this ...
    long low_speed_seconds = 60; // ... for this long is ended
    long whole_seconds = 300;
};

// The refresh's User-Agent.
inline constexpr const char* k_user_agent = "orbimond-refresh/" ORBIMOND_VERSION;

// Download url.
//
// Given:  url            http, https or file (already checked by url_problem)
//         since          the last successful download's time (If-Modified-Since), 0 for none
//         stop           set by a signal handler: the transfer ends within a second
//         limits
// Returned: the download
//
// Notes:
// 1. Redirects are followed to http and https only; no configuration file
//    is read; at most 64 MiB is taken, also without a length from the
//    server.
// 2. A file URL (file:///path, or file://localhost/path) is read as a
//    regular file; a FIFO, device or directory is refused at once.
// 3. A reply or a file cut short fails the download: a text whose last
//    line has no line end, JSON or XML that does not close.
Download download(const std::string& url, std::time_t since, const volatile std::sig_atomic_t* stop,
                  const DownloadLimits& limits = {});

// The URL as messages and files show it: a password in it (user:password@)
// as ***.
std::string url_shown(const std::string& url);

// Whether the URL holds a password.
bool url_has_password(const std::string& url);

// Why a URL cannot be downloaded from, or empty: not http, https or file,
// blanks or control characters in it, no host for http and https.
std::string url_problem(const std::string& url);
