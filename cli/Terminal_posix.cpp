// SPDX-License-Identifier: MIT
#include "Terminal.h"

#include <csignal>

#include <unistd.h>

bool isTerminal(int fd)
{
    return ::isatty(fd) != 0;
}

void catchStopSignals(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // The second signal has the system's own effect; a question waiting on the terminal is given up.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
