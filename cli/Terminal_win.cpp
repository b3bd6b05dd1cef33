// SPDX-License-Identifier: MIT
#include "Terminal.h"

#include <io.h>

bool isTerminal(int fd)
{
    return _isatty(fd) != 0;
}
