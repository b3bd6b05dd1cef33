// SPDX-License-Identifier: MIT
#pragma once

// Whether the descriptor (0 standard input, 2 standard error) is a terminal: someone to ask, a line to
// redraw.
bool isTerminal(int fd);

// Calls `handler` on SIGINT and SIGTERM, once: a second such signal has the system's own effect.
void catchStopSignals(void (*handler)(int));
