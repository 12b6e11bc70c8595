// An LD_PRELOAD shim for the tracker's name lookups: a name ending in
// ".stuck.test" is a resolver that never answers; "two.test" gives ::1
// first and then 127.0.0.1, as Debian's hosts file gives localhost. Every
// other name is looked up as usual.
#include <dlfcn.h>
#include <netdb.h>
#include <unistd.h>

#include <cstring>
#include <string>

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res)
{
    using Lookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const Lookup real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    const std::string name = node != nullptr ? node : "";
    const std::string stuck = ".stuck.test";
    if (hints != nullptr && (hints->ai_flags & AI_NUMERICHOST) != 0) {
        return real(node, service, hints, res); // a number is never asked of a resolver
    }
    if (name.size() > stuck.size() && name.compare(name.size() - stuck.size(), stuck.size(), stuck) == 0) {
        for (;;) {
            pause();
        }
    }
    if (name == "two.test") {
        addrinfo numeric{};
        if (hints != nullptr) {
            numeric = *hints;
        }
        numeric.ai_flags |= AI_NUMERICHOST;
        numeric.ai_family = AF_UNSPEC;
        addrinfo* v6 = nullptr;
        addrinfo* v4 = nullptr;
        if (real("::1", service, &numeric, &v6) != 0 || real("127.0.0.1", service, &numeric, &v4) != 0) {
            return EAI_FAIL;
        }
        addrinfo* last = v6;
        while (last->ai_next != nullptr) {
            last = last->ai_next;
        }
        last->ai_next = v4;
        *res = v6;
        return 0;
    }
    return real(node, service, hints, res);
}
