// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include <functional>

// A mounted volume, as far as finding the player and its SD card needs.
struct Volume
{
    QString root;  // the folder it is mounted on, with "/" separators
    QString label; // the volume's name, else the last part of its root
    QString type;  // the file system ("vfat", "ext4", ...)
    qint64 bytesTotal = 0;
    qint64 bytesFree = 0;
    bool readOnly = false;
    bool removable = false; // the block device, or the disk it is a part of, is removable
};

namespace Volumes {

// Gives the mounted volumes: the system's, or a list a test injects.
using Source = std::function<QList<Volume>()>;

// The system's mounted volumes, system volumes included.
QList<Volume> mounted();

// The root file system, /boot, /home, /usr and the like, snap and loop images, memory and
// proc-like file systems: never a player nor an SD card.
bool isSystem(const Volume &volume);
bool isFatFamily(const QString &type);
// Removable or FAT-family and not a system volume: a volume that may be a player or an SD card.
bool isCandidate(const Volume &volume);
// The volume's root holds a music folder (any case).
bool holdsMusic(const QString &root);

// The volume whose root is the longest that contains `path`, or null.
const Volume *volumeOf(const QString &path, const QList<Volume> &volumes);
// The root of that volume; `path` itself when no volume holds it (a folder given for a demo).
QString volumeRoot(const QString &path, const QList<Volume> &volumes);

// "LABEL — /media/me/LABEL — 1.2 GB free".
QString describe(const Volume &volume);
// "LABEL — /media/me/LABEL".
QString describeShort(const Volume &volume);

// The candidates other than `playerRoot`, sorted by label: the choices for the SD card.
QList<Volume> sdCards(const QList<Volume> &volumes, const QString &playerRoot);

// Volumes written one a line as "root<TAB>label<TAB>type<TAB>flags" (flags: "removable", "ro"), for
// tests that run the programs with volumes of their own (TRACKWRIGHT_TEST_VOLUMES names such a file).
QList<Volume> readList(const QString &path);
// The system's volumes, or the list TRACKWRIGHT_TEST_VOLUMES names.
QList<Volume> fromEnvironment();

} // namespace Volumes

// Which folder is the player's main drive, and how it was found.
struct PlayerChoice
{
    enum class Kind {
        Given,         // named on the command line or chosen in the window
        CurrentVolume, // the volume of the current folder holds a music folder
        OnlyPlayer,    // the only player among the mounted volumes
        Several,       // several players: the user must choose
        None,          // no player
    };
    Kind kind = Kind::None;
    QString root;          // the main drive, for Given, CurrentVolume and OnlyPlayer
    QList<Volume> players; // the players found among the mounted volumes
};

// The players among `volumes`: candidates whose root holds a music folder.
QList<Volume> findPlayers(const QList<Volume> &volumes);

// The main drive: `given` when not empty (any folder), else the volume of `currentDir` when its root
// holds a music folder, else the only player. A plain folder that is not a volume root is never taken.
PlayerChoice choosePlayer(const QString &given, const QString &currentDir, const QList<Volume> &volumes);
