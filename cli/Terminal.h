// SPDX-License-Identifier: MIT
#pragma once

// Whether the descriptor (0 standard input, 2 standard error) is a terminal: someone to ask, a line to
// redraw.
bool isTerminal(int fd);
