// SPDX-License-Identifier: MIT
#include "SystemVolumes.h"

#include "DiskService.h"
#include "MountTable.h"
#include "SafeRead.h"
#include "TestVolumes.h"
#include "Udev.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#include <algorithm>

namespace SystemVolumes {

namespace {

// Small sysfs files only; a few bytes each.
QString readSmall(const QString &path)
{
    QByteArray bytes;
    if (!readRegularFile(path, 4096, &bytes, nullptr))
        return {};
    // Files in sysfs end with a newline; without trimming, comparisons such as the one with "1"
    // would fail. An unreadable file counts as an empty one.
    return QString::fromUtf8(bytes).trimmed();
}

// What sysfs tells about a block device: whether it is removable, the USB device it belongs to, and its
// logical unit there.
struct BlockFacts
{
    bool removable = false;
    bool usb = false;
    QString usbDevice; // sysfs path of the USB device: its drives are one device
    QString model;
    // Stays -1 when no SCSI address is found; addFacts() takes a value below 0 as unknown.
    int unit = -1;
    // Empty when sysfs does not know the device, which keeps addFacts() from calling it an
    // internal disk.
    QString dev; // "8:17"
};

// `node` is a link in sysfs, by name or by number. Its canonical path leads into the device tree,
// where the folders above a disk are the devices it hangs on.
BlockFacts blockFacts(const Roots &roots, const QString &node)
{
    BlockFacts facts;
    const QString path = QFileInfo(node).canonicalFilePath();
    if (path.isEmpty())
        return facts;
    facts.dev = readSmall(path + QStringLiteral("/dev"));
    // A partition's folder lies inside its disk's, as in block/sdb/sdb1, and the facts read below
    // are kept with the disk.
    const QString disk =
        QFileInfo::exists(path + QStringLiteral("/partition")) ? QFileInfo(path).absolutePath() : path;
    facts.removable = readSmall(disk + QStringLiteral("/removable")) == u"1";
    // The SCSI address host:channel:target:lun of the disk's device; the memory is unit 0, the card 1.
    const QString address =
        QFileInfo(QFileInfo(disk + QStringLiteral("/device")).canonicalFilePath()).fileName();
    // Three colons mark a full address: "6:0:0:1" gives unit 1.
    if (address.count(u':') == 3)
        facts.unit = address.section(u':', 3).toInt();
    // The climb compares path lengths to know when it reaches the top, so both paths must be
    // canonical.
    const QString sys = QFileInfo(roots.sys).canonicalFilePath();
    for (QString folder = QFileInfo(disk).absolutePath(); folder.size() > sys.size();
         folder = QFileInfo(folder).absolutePath()) {
        // The nearest folder with a vendor id is the device itself; climbing on would reach the
        // hub it is plugged into and group unrelated devices together.
        if (QFileInfo::exists(folder + QStringLiteral("/idVendor"))) {
            facts.usb = true;
            facts.usbDevice = folder;
            facts.model = (readSmall(folder + QStringLiteral("/manufacturer")) + u' ' +
                           readSmall(folder + QStringLiteral("/product")))
                              .trimmed();
            break;
        }
        // The climb goes on after this, so a reader that is itself on USB still supplies its
        // device and model.
        if (QFileInfo(folder).fileName().startsWith(u"mmc"))
            facts.usb = true; // a card reader
    }
    // With no names from USB, the disk's own are used. When those are missing too, the joined text
    // is a lone space, which simplified() turns into an empty model.
    if (facts.model.isEmpty())
        facts.model = (readSmall(disk + QStringLiteral("/device/vendor")) + u' ' +
                       readSmall(disk + QStringLiteral("/device/model")))
                          .simplified();
    return facts;
}

BlockFacts factsOfDevice(const Roots &roots, const QString &device)
{
    if (!device.startsWith(u"/dev/"))
        return {};
    // Resolves links in /dev to the kernel's name for the device. When the node does not exist
    // here, the text after "/dev/" is used: "/dev/sdb1" gives "sdb1".
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    return blockFacts(roots,
                      roots.sys + QStringLiteral("/class/block/") + (name.isEmpty() ? device.mid(5) : name));
}

QHash<QString, QString> udevProperties(const Roots &roots, const QString &dev)
{
    if (dev.isEmpty())
        return {};
    return roots.udev ? roots.udev(dev) : Udev::properties(dev);
}

// Only adds to what is known: flags are never taken back, and the group, unit and model are filled
// only where still unset. What the disk service said about a volume therefore stands.
void addFacts(Volume &volume, const BlockFacts &facts)
{
    volume.removable = volume.removable || facts.removable;
    volume.usb = volume.usb || facts.usb;
    // sysfs knows the disk, and it is neither removable nor on USB or a card reader: an internal disk.
    volume.fixedDisk = !facts.dev.isEmpty() && !volume.removable && !volume.usb;
    if (volume.deviceGroup.isEmpty())
        volume.deviceGroup = facts.usbDevice;
    if (volume.unit < 0)
        volume.unit = facts.unit;
    if (volume.model.isEmpty())
        volume.model = facts.model;
}

} // namespace

// Completes labels and sizes. Volumes that are no candidates stay in the list, but their file
// systems are not queried.
QList<Volume> measured(QList<Volume> volumes)
{
    QList<Volume> out;
    for (Volume &volume : volumes) {
        // "/media/me/SANSA" is labelled "SANSA"; the root folder has no last part, so the second
        // fallback shows the path itself.
        if (volume.label.isEmpty())
            volume.label = QFileInfo(volume.root).fileName();
        if (volume.label.isEmpty())
            volume.label = QDir::toNativeSeparators(volume.root);
        if (Volumes::isCandidate(volume)) {
            const QStorageInfo info(volume.root);
            volume.bytesTotal = info.bytesTotal();
            volume.bytesFree = info.bytesAvailable();
            // The device may be writable and its mount not.
            volume.readOnly = volume.readOnly || info.isReadOnly();
            // A sandbox's empty placeholder reports no size.
            if (volume.bytesTotal <= 0)
                continue;
        }
        out.append(volume);
    }
    return out;
}

namespace {

QString decoded(const QByteArray &field)
{
    return QFile::decodeName(field);
}

} // namespace

// Either match is enough. A file system such as btrfs shows an anonymous number in the mount table
// while its source still names the device node; the number in turn finds a mount whose source is
// written differently.
QStringList mountedFrom(const QStringList &numbers, const QStringList &devices, const Roots &roots)
{
    QStringList points;
    for (const MountTable::Mount &mount : MountTable::read(roots.mountInfo)) {
        if (numbers.contains(decoded(mount.device)) || devices.contains(decoded(mount.source)))
            points.append(QDir::cleanPath(decoded(mount.point)));
    }
    return points;
}

bool isMountPoint(const QString &folder, const Roots &roots)
{
    const QString clean = QDir::cleanPath(folder);
    const std::vector<MountTable::Mount> mounts = MountTable::read(roots.mountInfo);
    return std::any_of(mounts.begin(), mounts.end(), [&](const MountTable::Mount &mount) {
        return QDir::cleanPath(decoded(mount.point)) == clean;
    });
}

// Builds the volumes without the disk service, from the mount table, sysfs and udev. System mounts
// are listed too, but without the look-ups.
QList<Volume> fromMountTable(const Roots &roots)
{
    QList<Volume> volumes;
    QHash<QString, qsizetype> byRoot;
    for (const MountTable::Mount &mount : MountTable::read(roots.mountInfo)) {
        Volume volume;
        volume.root = QDir::cleanPath(decoded(mount.point));
        volume.type = decoded(mount.type);
        const QString source = decoded(mount.source);
        const QString numbers = decoded(mount.device);
        // Split into single options, because a plain text search would also find "ro" in
        // "errors=remount-ro".
        volume.readOnly = mount.options.split(',').contains("ro");
        if (source.startsWith(u"/dev/"))
            volume.device = source;
        // A source outside /dev names no node, so its block device is looked up by number instead.
        if (!Volumes::isSystem(volume)) {
            const BlockFacts facts =
                volume.device.isEmpty()
                    ? blockFacts(roots, roots.sys + QStringLiteral("/dev/block/") + numbers)
                    : factsOfDevice(roots, volume.device);
            addFacts(volume, facts);
            const QHash<QString, QString> udev =
                udevProperties(roots, facts.dev.isEmpty() ? numbers : facts.dev);
            const QString label = udev.value(QStringLiteral("ID_FS_LABEL_ENC"));
            // The encoded label is preferred: udev replaces spaces and other special characters in
            // the plain one, while the encoded form keeps them as escapes that can be turned back.
            volume.label = label.isEmpty() ? udev.value(QStringLiteral("ID_FS_LABEL")) : Udev::decoded(label);
            // A FUSE file system on a block device says what it is only through udev.
            if (volume.type == u"fuseblk" && udev.contains(QStringLiteral("ID_FS_TYPE")))
                volume.type += u'.' + udev.value(QStringLiteral("ID_FS_TYPE"));
        }
        // The top mount of a stacked mount point hides the ones below it.
        const auto seen = byRoot.constFind(volume.root);
        // Later lines are later mounts, so the new volume takes over the old one's place in the
        // list, and the indexes in byRoot stay valid.
        if (seen != byRoot.cend()) {
            volumes[*seen] = volume;
        } else {
            byRoot.insert(volume.root, volumes.size());
            volumes.append(volume);
        }
    }
    // Measured only now, when hidden mounts have been replaced and no longer need a query.
    return measured(volumes);
}

bool underMedia(const QString &path)
{
    // The closing slashes keep out "/media" itself and names that merely begin like it, such as
    // "/mediastore".
    return path.startsWith(u"/media/") || path.startsWith(u"/run/media/");
}

QString preferredRoot(const QStringList &mountPoints)
{
    // The desktop mounts a player under the media folder; a bind mount elsewhere is only a view of it.
    for (const QString &point : mountPoints) {
        if (underMedia(point))
            return point;
    }
    for (const QString &point : mountPoints) {
        // Only the root is filled in, so the point is judged by its path alone.
        Volume probe;
        probe.root = point;
        if (!Volumes::isSystem(probe))
            return point;
    }
    // Every point is a system one, or there is none at all; value(0) then gives an empty string
    // instead of reading past the end.
    return mountPoints.value(0);
}

void addDeviceFacts(Volume &volume, const Roots &roots)
{
    BlockFacts facts = factsOfDevice(roots, volume.device);
    facts.usbDevice.clear(); // the service's grouping holds
    addFacts(volume, facts);
}

// The first source that answers wins: given test volumes, then the disk service, then the mount
// table. An empty list is an answer as well and does not lead to the next source.
QList<Volume> current()
{
    if (std::optional<QList<Volume>> given = TestVolumes::given())
        return *given;
    QList<Volume> volumes;
    if (DiskService *service = diskService(); service && service->volumes(&volumes))
        return volumes;
    return fromMountTable();
}

bool mtpPlayerConnected(const Roots &roots)
{
    const QString devices = roots.sys + QStringLiteral("/bus/usb/devices");
    const QStringList names = QDir(devices).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : names) {
        // Devices ("1-2") and their interfaces ("1-2:1.0") are listed side by side; the colon
        // tells them apart.
        if (name.contains(u':') || readSmall(devices + u'/' + name + QStringLiteral("/idVendor")) != u"0781")
            continue;
        // Its interfaces are "<device>:<configuration>.<interface>"; class 08 is mass storage.
        const bool storage = std::any_of(names.begin(), names.end(), [&](const QString &other) {
            // The colon in the prefix keeps "1-2" from claiming "1-2.1:1.0", an interface of
            // another device behind it.
            return other.startsWith(name + u':') &&
                   readSmall(devices + u'/' + other + QStringLiteral("/bInterfaceClass")) == u"08";
        });
        if (!storage)
            return true;
    }
    return false;
}

} // namespace SystemVolumes
