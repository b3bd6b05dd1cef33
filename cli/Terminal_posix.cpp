// SPDX-License-Identifier: MIT
#include "Terminal.h"

#include <unistd.h>

bool isTerminal(int fd)
{
    return ::isatty(fd) != 0;
}
