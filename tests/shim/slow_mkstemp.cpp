// An LD_PRELOAD shim that widens the moment between a temporary file's
// making and its registration: mkstemp makes the file, marks that it has
// (the file named by SLOW_MKSTEMP_MARK), then waits 300 ms before it
// returns. A signal sent in that wait shows whether the file is guarded.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int mkstemp(char* pattern)
{
    using Mkstemp = int (*)(char*);
    static const Mkstemp real = reinterpret_cast<Mkstemp>(dlsym(RTLD_NEXT, "mkstemp"));
    const int fd = real(pattern);
    if (const char* mark = std::getenv("SLOW_MKSTEMP_MARK"); mark != nullptr && fd >= 0) {
        const int m = open(mark, O_WRONLY | O_CREAT, 0600);
        if (m >= 0) {
            close(m);
        }
        usleep(300000);
    }
    return fd;
}
