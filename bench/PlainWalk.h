// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// The floor for a run: a recursive walk that reads names and types only (readdir level), counting files.
qint64 plainWalk(const QByteArray &folder);
