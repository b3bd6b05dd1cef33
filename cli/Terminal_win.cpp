// SPDX-License-Identifier: MIT
#include "Terminal.h"

#include <csignal>

#include <io.h>

bool isTerminal(int fd)
{
    return _isatty(fd) != 0;
}

void catchStopSignals(void (*handler)(int))
{
    // The CRT resets a handler to the default before calling it, as SA_RESETHAND does.
    std::signal(SIGINT, handler);
    std::signal(SIGTERM, handler);
}
