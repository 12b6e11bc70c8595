// An LD_PRELOAD shim for the README's walk: a URL of the public element
// service (https://celestrak.org/...) is fetched from the stand-in service
// that ORBIMOND_TEST_SERVICE names (http://127.0.0.1:PORT), the rest of the
// URL kept, so that the walk runs as it stands without the network. The
// program itself still sees and keeps the URL it was given.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdlib>
#include <string>

extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
    using SetOption = CURLcode (*)(CURL*, CURLoption, ...);
    static const SetOption real = reinterpret_cast<SetOption>(dlsym(RTLD_NEXT, "curl_easy_setopt"));
    va_list arguments;
    va_start(arguments, option);
    CURLcode result = CURLE_OK;
    if (option == CURLOPT_URL) {
        std::string url = va_arg(arguments, const char*);
        const std::string service = "https://celestrak.org/";
        const char* stand_in = std::getenv("ORBIMOND_TEST_SERVICE");
        if (stand_in != nullptr && url.rfind(service, 0) == 0) {
            url = std::string(stand_in) + "/" + url.substr(service.size());
        }
        result = real(curl, option, url.c_str()); // libcurl keeps its own copy
    } else if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = real(curl, option, va_arg(arguments, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = real(curl, option, va_arg(arguments, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        result = real(curl, option, va_arg(arguments, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = real(curl, option, va_arg(arguments, curl_off_t));
    } else {
        result = real(curl, option, va_arg(arguments, void*));
    }
    va_end(arguments);
    return result;
}
