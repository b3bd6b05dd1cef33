// SPDX-License-Identifier: MIT
#include "Settings.h"

#include "Ascii.h"
#include "ProfileFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Section and keys match ignoring case. A key already in the file keeps its own spelling when
// saved; these spellings are written only for new ones.
const QString section = QStringLiteral("Global");
const QString sdDriveKey = QStringLiteral("SDDrive");
const QString useSdDriveKey = QStringLiteral("UseSDDrive");
const QString sdDriveNameKey = QStringLiteral("SDDriveName");
const QString rockboxKey = QStringLiteral("RockboxPlaylists");
const QString tagOrderKey = QStringLiteral("TagOrder");
const QString sendQualityKey = QStringLiteral("SendQuality");

QString extensionKey(int i)
{
    return QStringLiteral("Ext") + QString::number(i);
}

// True for empty text too, and for tabs and other control characters as well as blanks.
bool isBlank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
}

} // namespace

QString Settings::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Trackwright.ini");
}

// The whole text must be a number: "12abc", " 5" and the null string of a missing key all give
// `defaultValue`.
int Settings::parseInteger(const QString &text, int defaultValue)
{
    bool ok = false;
    if (text.size() > 2 && (text.startsWith(QStringLiteral("0x")) || text.startsWith(QStringLiteral("0X")))) {
        const QStringView digits = QStringView(text).mid(2);
        // Only plain hex digits: toUInt would also take blanks and a sign.
        if (!std::all_of(digits.begin(), digits.end(),
                         [](QChar c) { return c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c); }))
            return defaultValue;
        // Read unsigned and then cast, so "0xFFFFFFFF" gives -1; a value needing more than 32 bits
        // gives the default.
        const uint value = digits.toUInt(&ok, 16);
        return ok ? int(value) : defaultValue;
    }
    // The sign is set aside for the digit check only; `toInt` below reads it with the text. "-"
    // alone leaves nothing and gives the default.
    const QStringView body =
        text.startsWith(u'-') || text.startsWith(u'+') ? QStringView(text).mid(1) : QStringView(text);
    if (body.isEmpty() ||
        !std::all_of(body.begin(), body.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return defaultValue;
    const int value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

// Fills blank slots among the first 18 and never replaces an extension. {"", "ogg", ""} becomes
// {"MP3", "ogg", "WMA"}; with a single blank slot MP3 gets it, and with none nothing is added.
void Settings::applyExtensionDefaults(QStringList &extensions)
{
    const qsizetype considered = std::min<qsizetype>(18, extensions.size());
    for (const QString &wanted : {QStringLiteral("MP3"), QStringLiteral("WMA")}) {
        bool present = false;
        for (qsizetype i = 0; i < considered && !present; ++i)
            present = upperAscii(extensions.at(i)) == wanted;
        if (present)
            continue;
        for (qsizetype i = 0; i < considered; ++i) {
            if (isBlank(extensions.at(i))) {
                extensions[i] = wanted;
                break;
            }
        }
    }
}

Settings Settings::load(const QString &path, QString *unreadable)
{
    Settings settings;
    ProfileFile profile(path);
    QString reason;
    if (unreadable)
        unreadable->clear();
    // This call also loads the profile that the `value` calls below read. A file that does not
    // exist is not unreadable: it takes the other branch, where each key is missing and yields its
    // default.
    if (profile.isUnreadable(&reason)) {
        if (unreadable)
            *unreadable = reason;
    } else {
        settings.sdDrive = parseInteger(profile.value(section, sdDriveKey), -1);
        settings.useSdDrive = parseInteger(profile.value(section, useSdDriveKey), 0) != 0;
        for (int i = 0; i < extensionCount; ++i) {
            const QString value = profile.value(section, extensionKey(i));
            // Assigning by index does not grow the list, so a new Settings must already hold
            // `extensionCount` entries.
            settings.extensions[i] = value.isNull() ? QString() : value;
        }
        settings.sdDriveName = profile.value(section, sdDriveNameKey);
        settings.rockboxPlaylists = parseInteger(profile.value(section, rockboxKey), 0) != 0;
        settings.tagOrder = parseInteger(profile.value(section, tagOrderKey), 0) != 0;
        const int quality = parseInteger(profile.value(section, sendQualityKey), 2);
        // Out of range falls back to 2 and is not clamped: 12 gives 2, not 9.
        settings.sendQuality = quality >= 0 && quality <= 9 ? quality : 2;
    }
    // Needed after either branch, as an unreadable file also leaves the extensions without values
    // from the profile.
    applyExtensionDefaults(settings.extensions);
    return settings;
}

bool Settings::save(const QString &path) const
{
    // Start from the file as it is, so that its comments and other sections survive.
    ProfileFile profile(path);
    // What cannot be read would be lost: the user's sections, comments and values.
    if (profile.isUnreadable())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // In a new file the first call creates the section and later ones add below its last key, so
    // the order of calls is the order in the file.
    profile.setValue(section, sdDriveKey, QString::number(sdDrive));
    profile.setValue(section, useSdDriveKey, useSdDrive ? QStringLiteral("1") : QStringLiteral("0"));
    // `value(i)` gives an empty string past the list's end, so a short list still writes each key.
    for (int i = 0; i < extensionCount; ++i)
        profile.setValue(section, extensionKey(i), extensions.value(i));
    // After the keys older versions know, which ignore it.
    profile.setValue(section, sdDriveNameKey, sdDriveName);
    profile.setValue(section, rockboxKey, rockboxPlaylists ? QStringLiteral("1") : QStringLiteral("0"));
    profile.setValue(section, tagOrderKey, tagOrder ? QStringLiteral("1") : QStringLiteral("0"));
    profile.setValue(section, sendQualityKey, QString::number(sendQuality));
    // Until here the changes are in memory only; the file is replaced in this one step.
    return profile.save();
}
