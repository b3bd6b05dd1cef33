// SPDX-License-Identifier: MIT
// Preloaded into a benchmark (LD_PRELOAD) to make flushes as slow as on a player's USB flash: while
// TRACKWRIGHT_FLUSH_DELAY_US is set, each fsync, fdatasync and syncfs first waits that many microseconds.
// No system header declares these functions here, so that their definitions below do not clash.
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

void delay()
{
    const char *value = std::getenv("TRACKWRIGHT_FLUSH_DELAY_US");
    const long micros = value ? std::strtol(value, nullptr, 10) : 0;
    if (micros <= 0)
        return;
    timespec wait{micros / 1000000, (micros % 1000000) * 1000};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

using Flush = int (*)(int);

Flush next(const char *name)
{
    return reinterpret_cast<Flush>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

// The benchmark looks for this to know whether slow flushes can be measured.
__attribute__((visibility("default"))) int trackwright_slow_flush_loaded = 1;

__attribute__((visibility("default"))) int fsync(int fd)
{
    static const Flush real = next("fsync");
    delay();
    return real(fd);
}

__attribute__((visibility("default"))) int fdatasync(int fd)
{
    static const Flush real = next("fdatasync");
    delay();
    return real(fd);
}

__attribute__((visibility("default"))) int syncfs(int fd)
{
    static const Flush real = next("syncfs");
    delay();
    return real(fd);
}
}
