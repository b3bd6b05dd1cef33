// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <cstdlib>

// With TRACKWRIGHT_FUZZ_SEEDS=DIR in the environment a fuzzer writes its seed corpus there and exits.
inline void writeSeedsIfAsked(const QList<QByteArray> &seeds)
{
    const QByteArray dir = qgetenv("TRACKWRIGHT_FUZZ_SEEDS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(QFile::decodeName(dir));
    int n = 0;
    for (const QByteArray &seed : seeds) {
        QFile file(QFile::decodeName(dir) + QStringLiteral("/seed") + QString::number(n++));
        if (file.open(QIODevice::WriteOnly))
            file.write(seed);
    }
    std::exit(0);
}
