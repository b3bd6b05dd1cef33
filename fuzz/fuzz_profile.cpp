// SPDX-License-Identifier: MIT
// Any file read as the settings file; a value saved into it reads back as saved, and the other keys
// keep their values.
#include "FuzzSeeds.h"
#include "ProfileFile.h"
#include "Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {
QTemporaryDir *g_dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    writeSeedsIfAsked({QByteArray("[Global]\r\nSDDrive=2\r\nUseSDDrive=0x1\r\nExt0=\" mp3 \"\r\n"),
                       QByteArray("\xef\xbb\xbf; c\n[global]\next3 = 'x'\n[Other]\nExt4=y\n"),
                       QByteArray("Ext4=a\n[Global]\nExt4=caf\xe9\r[Global]\nExt3=z")});
    g_dir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = g_dir->filePath(QStringLiteral("Trackwright.ini"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 0;
    }
    (void)Settings::load(path);

    ProfileFile profile(path);
    if (!profile.load())
        return 0;
    const QString section = QStringLiteral("Global");
    const QString other = profile.value(section, QStringLiteral("Ext4"));
    // The value to save: the input's last bytes, without line breaks, which a value cannot hold.
    QString value = QString::fromLatin1(bytes.right(40));
    value.remove(u'\r');
    value.remove(u'\n');
    profile.setValue(section, QStringLiteral("Ext3"), value);
    if (!profile.save())
        return 0;

    ProfileFile reread(path);
    if (!reread.load() || reread.value(section, QStringLiteral("Ext3")) != value ||
        reread.value(section, QStringLiteral("Ext4")) != other) {
        std::fprintf(stderr, "saved value did not read back\n");
        std::abort();
    }
    return 0;
}
