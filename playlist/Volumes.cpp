// SPDX-License-Identifier: MIT
#include "Volumes.h"

#include "Drives.h"
#include "SafeRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include <algorithm>

namespace Volumes {

namespace {

// Where a block device says whether it is removable: for a partition, its disk says it.
bool removableDevice(const QByteArray &device)
{
#ifdef Q_OS_LINUX
    // Network shares and pseudo file systems give a source that is not a "/dev/" path, so they
    // count as not removable.
    if (!device.startsWith("/dev/"))
        return false;
    // Five is the length of "/dev/", so "/dev/sdb1" leaves "sdb1". A name that still holds a
    // slash, such as "mapper/x", has no entry of that name under /sys/class/block and is turned
    // down.
    const QString name = QFile::decodeName(device.mid(5));
    if (name.contains(u'/'))
        return false;
    // Entries in /sys/class/block are symbolic links. Resolving one puts a partition below its
    // disk, as in ".../block/sdb/sdb1", which is what lets the loop reach the disk by going up one
    // folder. The path is empty when the entry does not exist.
    const QString node = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (node.isEmpty())
        return false;
    // The first "removable" file that opens decides, so the order matters: a whole disk "sdb"
    // answers from its own folder, while "sdb1" has no such file and falls through to "sdb".
    for (const QString &folder : {node, QFileInfo(node).absolutePath()}) {
        QFile flag(folder + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.read(1) == "1";
    }
    return false;
#else
    Q_UNUSED(device);
    return false;
#endif
}

QString cleanRoot(const QString &root)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(root));
}

// Both paths must already be in cleanRoot's form. The slash test keeps matches to whole folder
// names: "/var/log" is within "/var", "/variant" is not. Reading the unit at root.size() stays in
// range because an equal path has returned true by then, so a path that starts with the root is
// longer than it.
bool within(const QString &path, const QString &root)
{
    if (root == u"/")
        return path.startsWith(u'/');
    return path == root || (path.startsWith(root) && path.at(root.size()) == u'/');
}

} // namespace

QList<Volume> mounted()
{
    QList<Volume> volumes;
    const QList<QStorageInfo> infos = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &info : infos) {
        // A sandbox's empty placeholder reports no size.
        if (!info.isValid() || !info.isReady() || info.bytesTotal() <= 0)
            continue;
        Volume volume;
        volume.root = cleanRoot(info.rootPath());
        volume.label = info.name();
        // The label falls back in two steps, as the root "/" has no last part either and is then
        // shown as the path itself.
        if (volume.label.isEmpty())
            volume.label = QFileInfo(volume.root).fileName();
        if (volume.label.isEmpty())
            volume.label = QDir::toNativeSeparators(volume.root);
        volume.type = QString::fromUtf8(info.fileSystemType());
        volume.bytesTotal = info.bytesTotal();
        // This is the space the current user may fill, which can be less than what is free on the
        // disk.
        volume.bytesFree = info.bytesAvailable();
        volume.readOnly = info.isReadOnly();
        // The type gets its "loop:" prefix after this, which makes isSystem turn the volume down
        // outside Windows and keeps isFatFamily from matching, as "loop:vfat" is not in its list.
        volume.removable = removableDevice(info.device());
        // A loop device holds an image (a snap, a disk image), not a player.
        if (info.device().startsWith("/dev/loop"))
            volume.type = QStringLiteral("loop:") + volume.type;
        // When several mounts share one root, the first one listed is kept.
        const bool seen = std::any_of(volumes.begin(), volumes.end(),
                                      [&](const Volume &other) { return other.root == volume.root; });
        if (!seen)
            volumes.append(volume);
    }
    return volumes;
}

// The comparison is exact and case-sensitive, hence the spellings in both cases; "loop:vfat" or a
// bare "fuseblk" does not match.
bool isFatFamily(const QString &type)
{
    return type == u"vfat" || type == u"exfat" || type == u"msdos" || type == u"fat" || type == u"FAT32" ||
           type == u"FAT" || type == u"exFAT" || type == u"fuseblk.exfat";
}

bool isSystem(const Volume &volume)
{
#ifdef Q_OS_WIN
    Q_UNUSED(volume);
    return false;
#else
    static const QStringList systemTypes{u"tmpfs"_qs,       u"devtmpfs"_qs,
                                         u"ramfs"_qs,       u"overlay"_qs,
                                         u"squashfs"_qs,    u"proc"_qs,
                                         u"sysfs"_qs,       u"cgroup"_qs,
                                         u"cgroup2"_qs,     u"devpts"_qs,
                                         u"autofs"_qs,      u"efivarfs"_qs,
                                         u"securityfs"_qs,  u"debugfs"_qs,
                                         u"tracefs"_qs,     u"pstore"_qs,
                                         u"bpf"_qs,         u"mqueue"_qs,
                                         u"hugetlbfs"_qs,   u"nsfs"_qs,
                                         u"fusectl"_qs,     u"configfs"_qs,
                                         u"binfmt_misc"_qs, u"fuse.snapfuse"_qs,
                                         u"fuse.portal"_qs, u"fuse.gvfsd-fuse"_qs,
                                         u"nfsd"_qs,        u"rpc_pipefs"_qs};
    if (systemTypes.contains(volume.type) || volume.type.startsWith(u"loop:"))
        return true;
    const QString &root = volume.root;
    // A home folder on a volume of its own is still the user's home, whatever it holds.
    if (root == u"/" || root == u"/home" || root == QDir::cleanPath(QDir::homePath()))
        return true;
    static const QStringList systemTrees{u"/boot"_qs, u"/usr"_qs,       u"/var"_qs,  u"/opt"_qs,
                                         u"/srv"_qs,  u"/snap"_qs,      u"/proc"_qs, u"/sys"_qs,
                                         u"/dev"_qs,  u"/run/snapd"_qs, u"/efi"_qs,  u"/etc"_qs};
    return std::any_of(systemTrees.begin(), systemTrees.end(),
                       [&](const QString &tree) { return within(root, tree); }) &&
           !within(root, u"/run/media"_qs);
#endif
}

bool isCandidate(const Volume &volume)
{
    // Outside Linux removableDevice gives false, so volumes from mounted() qualify there by their
    // file system alone.
    return !isSystem(volume) && (volume.removable || isFatFamily(volume.type));
}

bool holdsMusic(const QString &root)
{
    return !Drives::findEntry(root, QStringLiteral("music"), true).isEmpty();
}

// The result points into `volumes`, so the list must outlive it and stay unchanged while it is
// used. A relative path is resolved against the current folder first.
const Volume *volumeOf(const QString &path, const QList<Volume> &volumes)
{
    const QString clean = cleanRoot(QFileInfo(path).absoluteFilePath());
    const Volume *best = nullptr;
    for (const Volume &volume : volumes) {
        // With volumes at "/" and "/media/me/CARD", the path "/media/me/CARD/Music" lies within
        // both, and the longer root wins.
        if (within(clean, volume.root) && (!best || volume.root.size() > best->root.size()))
            best = &volume;
    }
    return best;
}

QString volumeRoot(const QString &path, const QList<Volume> &volumes)
{
    const Volume *volume = volumeOf(path, volumes);
    return volume ? volume->root : path;
}

QString describeShort(const Volume &volume)
{
    return volume.label + QStringLiteral(" \u2014 ") + QDir::toNativeSeparators(volume.root);
}

QString describe(const Volume &volume)
{
    return describeShort(volume) + QStringLiteral(" \u2014 ") +
           QLocale().formattedDataSize(volume.bytesFree, 1, QLocale::DataSizeSIFormat) +
           QStringLiteral(" free");
}

QList<Volume> sdCards(const QList<Volume> &volumes, const QString &playerRoot)
{
    QList<Volume> cards;
    // An empty player root stays empty and equals no mounted root, so no candidate is left out.
    const QString player = playerRoot.isEmpty() ? QString() : cleanRoot(playerRoot);
    for (const Volume &volume : volumes) {
        if (isCandidate(volume) && volume.root != player)
            cards.append(volume);
    }
    // Labels that differ only in case count as equal and are ordered by root, so cards with the
    // same name keep a fixed order whatever order they were mounted in.
    std::stable_sort(cards.begin(), cards.end(), [](const Volume &a, const Volume &b) {
        const int byLabel = a.label.compare(b.label, Qt::CaseInsensitive);
        return byLabel != 0 ? byLabel < 0 : a.root < b.root;
    });
    return cards;
}

QList<Volume> readList(const QString &path)
{
    QList<Volume> volumes;
    // Only a regular file of a sensible size: a FIFO or /dev/zero named here must not hang the program.
    QByteArray bytes;
    // A file that can't be read gives an empty list, with no error reported. The limit passed is
    // 1,048,576 bytes.
    if (!readRegularFile(path, 1 << 20, &bytes, nullptr))
        return volumes;
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray &line : lines) {
        // Trimming also drops a carriage return at the line's end. Lines with fewer than three
        // fields, blank ones included, are skipped.
        const QStringList fields = QString::fromUtf8(line).trimmed().split(u'\t');
        if (fields.size() < 3 || fields[0].isEmpty())
            continue;
        Volume volume;
        volume.root = cleanRoot(fields[0]);
        volume.label = fields[1];
        volume.type = fields[2];
        // The flags field may be missing: value(3) then gives an empty string, and both flags stay
        // false.
        const QString flags = fields.value(3);
        volume.removable = flags.contains(u"removable");
        volume.readOnly = flags.contains(u"ro");
        // The sizes come from the real file system at that root, not from the list. Unlike
        // mounted(), nothing is dropped here for its size or for a repeated root.
        const QStorageInfo info(volume.root);
        volume.bytesTotal = info.bytesTotal();
        volume.bytesFree = info.bytesAvailable();
        volumes.append(volume);
    }
    return volumes;
}

QList<Volume> fromEnvironment()
{
    const QString injected = qEnvironmentVariable("TRACKWRIGHT_TEST_VOLUMES");
    // A named list replaces the system's volumes entirely; if it can't be read, the result is
    // empty rather than a fall back to mounted().
    return injected.isEmpty() ? mounted() : readList(injected);
}

} // namespace Volumes

QList<Volume> findPlayers(const QList<Volume> &volumes)
{
    QList<Volume> players;
    for (const Volume &volume : volumes) {
        if (Volumes::isCandidate(volume) && Volumes::holdsMusic(volume.root))
            players.append(volume);
    }
    return players;
}

PlayerChoice choosePlayer(const QString &given, const QString &currentDir, const QList<Volume> &volumes)
{
    PlayerChoice choice;
    if (!given.isEmpty()) {
        choice.kind = PlayerChoice::Kind::Given;
        // The given folder is taken without checking that it exists or holds music, and `players`
        // stays empty.
        choice.root = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
        return choice;
    }
    const Volume *current = Volumes::volumeOf(currentDir, volumes);
    // This asks less than findPlayers: a fixed disk with another file system is accepted too, as
    // long as it is not a system volume.
    if (current && !Volumes::isSystem(*current) && Volumes::holdsMusic(current->root)) {
        choice.kind = PlayerChoice::Kind::CurrentVolume;
        choice.root = current->root;
        return choice;
    }
    choice.players = findPlayers(volumes);
    if (choice.players.size() == 1) {
        choice.kind = PlayerChoice::Kind::OnlyPlayer;
        choice.root = choice.players.first().root;
    } else {
        // `root` stays empty in both cases, so callers must look at `kind` before using it.
        choice.kind = choice.players.isEmpty() ? PlayerChoice::Kind::None : PlayerChoice::Kind::Several;
    }
    return choice;
}
