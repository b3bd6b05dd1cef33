// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// What the program remembers between starts, in section "Global" of "Trackwright.ini".
struct Settings
{
    static constexpr int extensionCount = 19;

    int sdDrive = -1; // position in the drive list, -1 for none
    // The SD card's volume by root and label ("root|label"), which survives other volumes coming and
    // going; empty when none was chosen or the file predates it.
    QString sdDriveName;
    bool useSdDrive = false;
    bool rockboxPlaylists = false; // a ".m3u8" beside every playlist written
    bool tagOrder = false;         // tracks ordered by their tags (disc and track number)
    int sendQuality = 2;           // LAME's VBR quality, 0 to 9, of tracks converted as they are sent
    QStringList extensions = QStringList(extensionCount, QString()); // Ext0 .. Ext18

    // "Trackwright.ini" in the user's configuration folder.
    static QString defaultPath();

    // Each value with its default where the file, section or key is missing or unreadable, then the
    // extension defaults. `unreadable` gets the reason when the file is there but cannot be read.
    static Settings load(const QString &path, QString *unreadable = nullptr);

    // Writes every value, keeping the file's other lines; false when the file could not be replaced
    // (the old one is then kept whole), or is there but cannot be read, which is never saved over.
    bool save(const QString &path) const;

    // Decimal, or hexadecimal after "0x"/"0X" when longer than two characters; otherwise the default.
    static int parseInteger(const QString &text, int defaultValue);

    // Puts "MP3", then "WMA", into the first blank of the first eighteen values unless one of those
    // already holds it (ignoring ASCII case, not trimmed). The nineteenth takes no part.
    static void applyExtensionDefaults(QStringList &extensions);
};
