// SPDX-License-Identifier: MIT
#include "DevicePlaylist.h"

#include "WriteFully.h"

#include <QFile>
#include <QSaveFile>

namespace DevicePlaylist {

namespace {

void appendUnit(QByteArray &out, char16_t unit)
{
    out.append(char(unit & 0xFF));
    out.append(char(unit >> 8));
}

} // namespace

void appendLine(QByteArray &out, QStringView text)
{
    // A CR or LF inside a line would split it when the file is read back.
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        if (c != u'\n' && c != u'\r')
            clean.append(c);
    }
    // Scan paths start with ".\": the first "\.\" is where the music folder's own path joins.
    const qsizetype at = clean.indexOf(u"\\.\\");
    if (at >= 0)
        clean.remove(at, 2);

    out.reserve(out.size() + 2 * clean.size() + 4);
    for (QChar c : std::as_const(clean))
        appendUnit(out, c.unicode());
    appendUnit(out, u'\r');
    appendUnit(out, u'\n');
}

QByteArray encodeLine(QStringView text)
{
    QByteArray out;
    appendLine(out, text);
    return out;
}

QStringList decode(const QByteArray &bytes)
{
    const bool wide = bytes.contains('\0');
    qsizetype pos = 0;
    if (wide && bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE)
        pos = 2;

    QStringList lines;
    QString line;
    bool pendingCr = false;
    bool lineOpen = false; // something since the last line end, even if only dropped units
    while (pos < bytes.size()) {
        char16_t unit;
        if (wide) {
            // An odd last byte is kept as a unit of its own rather than lost.
            const uchar low = uchar(bytes[pos]);
            const uchar high = pos + 1 < bytes.size() ? uchar(bytes[pos + 1]) : 0;
            unit = char16_t(low | (high << 8));
            pos += 2;
        } else {
            unit = uchar(bytes[pos]);
            pos += 1;
        }
        if (unit == 0x1A)
            break;
        if (unit == u'\n' && pendingCr) {
            pendingCr = false;
            continue;
        }
        pendingCr = false;
        if (unit == u'\r' || unit == u'\n') {
            lines.append(line);
            line.clear();
            lineOpen = false;
            pendingCr = unit == u'\r';
            continue;
        }
        lineOpen = true;
        if (unit != 0)
            line.append(QChar(unit));
    }
    if (lineOpen)
        lines.append(line);
    return lines;
}

bool readFile(const QString &path, QStringList *lines, QString *errorText)
{
    lines->clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    *lines = decode(bytes);
    return true;
}

bool writeFile(const QString &path, const QStringList &lines, QString *errorText)
{
    QByteArray bytes;
    for (const QString &line : lines)
        appendLine(bytes, line);
    QSaveFile file(path);
    // Unbuffered, so that a full disk shows in write() with its reason instead of in commit() without one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    if (!writeFully(file, bytes, errorText)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}

} // namespace DevicePlaylist

bool WritePlaylistLine(QIODevice &device, QStringView text, QString *errorText)
{
    return writeFully(device, DevicePlaylist::encodeLine(text), errorText);
}
