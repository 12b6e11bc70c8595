/*
 * Fetches element sets from a file, http or https URL and reports the outcome in a Download.
 * download hands file URLs to read_file_url and runs the others through libcurl, whose callbacks
 * gather the body and status line in a Transfer and watch the stop flag. Both ways hold the body
 * to k_element_set_file_limit and ask cut_short about it before they report sets. The remaining
 * functions examine a URL without fetching it: url_problem judges its form, and url_shown hides
 * its password.
 */
#include "refresh/download.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "common/constants.h"
#include "common/files.h"

namespace {

// The scheme of a URL in lower case, or empty.
std::string scheme_of(const std::string& url)
{
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) {
        return "";
    }
    std::string scheme;
    // The cast matters: tolower is undefined for negative values, which a plain char may hold.
    for (char c : url.substr(0, colon)) {
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The path of a file URL, its %XX decoded; false when the URL names
// another host.
bool file_path_of(const std::string& url, std::string* path)
{
    // Needs a URL that contains "://", as one does for which scheme_of returned "file".
    std::string rest = url.substr(url.find("://") + 3);
    if (rest.rfind("localhost/", 0) == 0) {
        // Drops the nine letters of localhost and keeps the slash, so "localhost/tmp/a" becomes
        // "/tmp/a".
        rest = rest.substr(9);
    }
    if (rest.empty() || rest[0] != '/') {
        return false;
    }
    path->clear();
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // A percent sign without two hexadecimal digits after it stays as it is: "%41" becomes
        // "A", "%4" remains "%4".
        if (rest[i] == '%' && i + 2 < rest.size() + 0 && hex_value(rest[i + 1]) >= 0 && hex_value(rest[i + 2]) >= 0) {
            *path += static_cast<char>(hex_value(rest[i + 1]) * 16 + hex_value(rest[i + 2]));
            i += 2;
        } else {
            *path += rest[i];
        }
    }
    // %00 decodes to a zero byte, at which a C string would end, so such a path is refused.
    return path->find('\0') == std::string::npos;
}

// Why a body that came whole by the transfer is still cut short (a reply
// without a length whose connection closed early, a file copied in part),
// or empty: the last line of a text has no line end; JSON or XML (one
// that says it is) does not close. A web page is left to the conversion,
// which names it.
std::string cut_short(const std::string& body)
{
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    const std::size_t last = body.find_last_not_of(" \t\r\n");
    // A blank body is not called cut short. The return also keeps body.back() below from meeting
    // an empty string.
    if (first == std::string::npos) {
        return "";
    }
    const char opens = body[first];
    const char closes = body[last];
    if (opens == '[' || opens == '{') {
        // Compares just the first and last characters that are not blank; the JSON between them is
        // not parsed.
        return closes == (opens == '[' ? ']' : '}') ? "" : "its JSON does not close";
    }
    if (body.compare(first, 5, "<?xml") == 0) {
        // The root element's end tag closes it.
        std::size_t root = first;
        // Steps over the XML declaration, comments and a document type to the first other tag. In
        // "<?xml version='1.0'?><!-- x --><a>" root ends at "<a>". If a search fails, root becomes
        // npos and the loop ends.
        while (root != std::string::npos && (body.compare(root, 2, "<?") == 0 || body.compare(root, 2, "<!") == 0)) {
            root = body.find('<', body.find('>', root));
        }
        const std::size_t name_end = root == std::string::npos ? root : body.find_first_of(" \t\r\n/>", root + 1);
        const std::string name = name_end == std::string::npos ? "" : body.substr(root + 1, name_end - root - 1);
        const std::string end_tag = "</" + name;
        const std::size_t at = name.empty() ? std::string::npos : body.rfind(end_tag);
        // The last end tag of the root's name must be closed by the body's last character that is
        // not blank. "<a><b/></a>" passes as a root element, "<a><b/>" does not.
        return at != std::string::npos && closes == '>' && body.find('>', at) == last ? "" : "its XML does not close";
    }
    return body.back() == '\n' ? "" : "its last line has no line end";
}

Download read_file_url(const std::string& url)
{
    Download d;
    std::string path;
    if (!file_path_of(url, &path)) {
        d.problem = "a file URL names a file of this computer: file:///path";
        return d;
    }
    std::string problem;
    FileIdentity identity;
    const FileRead read = read_regular_file(path, k_element_set_file_limit, &d.body, &problem, &identity);
    if (read == FileRead::read && !cut_short(d.body).empty()) {
        d.problem = "\"" + path + "\" is cut short: " + cut_short(d.body);
        // Emptied so that the partial text does not travel on beside the problem.
        d.body.clear();
    } else if (read == FileRead::read) {
        // Too large a file is recognised by how the reader's message begins, so that wording and
        // the test below must change together.
        d.fetched = Fetched::sets;
    } else if (problem.rfind("larger than", 0) == 0) {
        d.fetched = Fetched::too_large;
    } else {
        d.problem = "cannot read \"" + path + "\": " + problem;
    }
    return d;
}

// What a transfer gathers as it goes.
struct Transfer {
    std::string body;
    std::string status_line;
    // Set by take_body, since libcurl itself reports its refusal merely as a failed write.
    bool too_large = false;
    // Belongs to the caller and may be null, which means that nothing can stop the transfer.
    const volatile std::sig_atomic_t* stop = nullptr;
};

std::size_t take_body(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > k_element_set_file_limit) {
        t->too_large = true;
        // Taking fewer bytes than offered makes libcurl end the transfer with a write error.
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// The status line of each reply (a redirect's too: the last one stays).
std::size_t take_header(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // libcurl's header data has no terminating zero, so the length is given.
    const std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        t->status_line = line.substr(0, line.find_first_of("\r\n"));
    }
    return n;
}

// Called at least once a second while the transfer runs: a signal ends it.
int stop_asked(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* t = static_cast<const Transfer*>(user);
    // A value other than 0 makes libcurl abort the transfer.
    return t->stop != nullptr && *t->stop != 0 ? 1 : 0;
}

std::string first_line_of(const std::string& body)
{
    const std::size_t start = body.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) {
        return "";
    }
    // With no line end, find_first_of gives npos; the difference is still larger than the rest of
    // the body, and substr stops at its end.
    std::string line = body.substr(start, body.find_first_of("\r\n", start) - start);
    constexpr std::size_t k_quoted = 200; // characters of the line quoted
    return line.size() > k_quoted ? line.substr(0, k_quoted) + "..." : line;
}

// The service's answer to a second download of the same data.
bool says_not_updated(const std::string& body)
{
    // Rests on the wording of the service's reply; download asks this only for status 403.
    return body.find("has not updated since your last successful download") != std::string::npos;
}

} // namespace

namespace {

// Where the password of a URL's user part lies: [*from, *to); false when
// it has none.
bool password_span(const std::string& url, std::size_t* from, std::size_t* to)
{
    const std::size_t start = url.find("://");
    if (start == std::string::npos) {
        return false;
    }
    const std::size_t authority = start + 3;
    // The user part can lie only before the first slash, question mark or #, so an @ in the path
    // or query is not taken for its end.
    const std::size_t end = std::min(url.find_first_of("/?#", authority), url.size());
    const std::size_t at = url.rfind('@', end - 1);
    if (at == std::string::npos || at < authority) {
        return false;
    }
    // A colon after the @ belongs to the port, so "u@host:8080" has no password. In "u:pw@host"
    // the span covers "pw".
    const std::size_t colon = url.find(':', authority);
    if (colon == std::string::npos || colon > at) {
        return false;
    }
    *from = colon + 1;
    *to = at;
    return true;
}

} // namespace

// The user name stays visible; the stars have a fixed length and do not tell that of the password.
std::string url_shown(const std::string& url)
{
    std::size_t from = 0;
    std::size_t to = 0;
    return password_span(url, &from, &to) ? url.substr(0, from) + "***" + url.substr(to) : url;
}

bool url_has_password(const std::string& url)
{
    std::size_t from = 0;
    std::size_t to = 0;
    return password_span(url, &from, &to);
}

// The answer is worded to follow the URL's name in a sentence; an empty one means that no problem
// was found.
std::string url_problem(const std::string& url)
{
    if (url.empty()) {
        return "is empty";
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes above 0x7F pass this test, as the value is compared unsigned.
        if (u <= ' ' || u == 0x7F) {
            return c == ' ' ? "holds a blank (write it as %20)" : "holds a control character";
        }
    }
    const std::string scheme = scheme_of(url);
    if (scheme == "file") {
        std::string path;
        return file_path_of(url, &path) ? "" : "is a file URL that names no file of this computer (file:///path)";
    }
    // A URL without "://" has an empty scheme and is refused here, so the find below succeeds.
    if (scheme != "http" && scheme != "https") {
        return "is not an http, https or file URL";
    }
    const std::string rest = url.substr(url.find("://") + 3);
    if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') {
        return "names no host";
    }
    return "";
}

Download download(const std::string& url, std::time_t since, const volatile std::sig_atomic_t* stop,
                  const DownloadLimits& limits)
{
    if (scheme_of(url) == "file") {
        return read_file_url(url);
    }
    // Run once, at the first call that needs libcurl; if it fails, later calls report the failure
    // too.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Download d;
    CURL* curl = ready ? curl_easy_init() : nullptr;
    if (curl == nullptr) {
        d.problem = "libcurl cannot be started";
        return d;
    }
    Transfer t;
    t.stop = stop;
    // libcurl writes here during the transfer, so the buffer has to live until the handle is
    // cleaned up.
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Set for the first request and for redirects, so that a reply cannot lead the transfer to a
    // file or another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // Keeps libcurl from using signals or their handlers itself.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connect_seconds);
    // Ends a transfer that stays below low_speed_bytes a second for low_speed_seconds, well before
    // the limit on the whole one if that is longer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.low_speed_bytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.low_speed_seconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.whole_seconds);
    // Lets libcurl refuse a reply by its announced length; take_body counts the bytes that arrive,
    // for replies that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(k_element_set_file_limit));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, k_user_agent);
    // A password is better kept in ~/.netrc than in the URL.
    curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, take_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stop_asked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // The progress callback is called only with this switched off; without the line stop_asked
    // would not run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // With since at 0 the request is unconditional. Otherwise the server may answer 304, which is
    // reported below as not_updated.
    if (since > 0) {
        curl_easy_setopt(curl, CURLOPT_TIMECONDITION, static_cast<long>(CURL_TIMECOND_IFMODSINCE));
        curl_easy_setopt(curl, CURLOPT_TIMEVALUE_LARGE, static_cast<curl_off_t>(since));
    }
    const CURLcode result = curl_easy_perform(curl);
    // Has to come before the cleanup, which frees the handle. The status stays 0 when no reply
    // came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &d.http_status);
    curl_easy_cleanup(curl);
    d.status_line = t.status_line;
    // The order of the tests matters: a stop and an oversized body both make libcurl return an
    // error as well, and would be reported as plain transfer problems if result were tested first.
    if (stop != nullptr && *stop != 0) {
        d.fetched = Fetched::stopped;
    } else if (t.too_large || result == CURLE_FILESIZE_EXCEEDED) {
        d.fetched = Fetched::too_large;
    } else if (result == CURLE_OUT_OF_MEMORY) {
        // libcurl refuses a header line over 100 KiB as "Out of memory".
        d.problem = "the reply could not be taken: a header line longer than 100 KiB, or no memory left";
    } else if (result != CURLE_OK) {
        // The buffer holds the more detailed message, but libcurl does not fill it for every
        // error.
        d.problem = error[0] != '\0' ? error : curl_easy_strerror(result);
    } else if (d.http_status == 200 && !cut_short(t.body).empty()) {
        d.problem = "the reply is cut short: " + cut_short(t.body);
    } else if (d.http_status == 200) {
        d.fetched = Fetched::sets;
        d.body = std::move(t.body);
    } else if (d.http_status == 304 || (d.http_status == 403 && says_not_updated(t.body))) {
        // Both answers mean that the caller's data is still current, so the 403 is not reported as
        // a refusal.
        d.fetched = Fetched::not_updated;
    } else {
        d.fetched = Fetched::refused;
        // The reply's first line often says why the server refused.
        d.first_line = first_line_of(t.body);
    }
    return d;
}
