// SPDX-License-Identifier: MIT
#include "SystemVolumes.h"

#include "DiskService.h"
#include "SafeRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

namespace SystemVolumes {

namespace {

// Small sysfs and udev files only; a few bytes each.
QString readSmall(const QString &path)
{
    QByteArray bytes;
    if (!readRegularFile(path, 4096, &bytes, nullptr))
        return {};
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
    int unit = -1;
    QString dev; // "8:17"
};

BlockFacts blockFacts(const Roots &roots, const QString &node)
{
    BlockFacts facts;
    const QString path = QFileInfo(node).canonicalFilePath();
    if (path.isEmpty())
        return facts;
    facts.dev = readSmall(path + QStringLiteral("/dev"));
    const QString disk =
        QFileInfo::exists(path + QStringLiteral("/partition")) ? QFileInfo(path).absolutePath() : path;
    facts.removable = readSmall(disk + QStringLiteral("/removable")) == u"1";
    // The SCSI address host:channel:target:lun of the disk's device; the memory is unit 0, the card 1.
    const QString address =
        QFileInfo(QFileInfo(disk + QStringLiteral("/device")).canonicalFilePath()).fileName();
    if (address.count(u':') == 3)
        facts.unit = address.section(u':', 3).toInt();
    const QString sys = QFileInfo(roots.sys).canonicalFilePath();
    for (QString folder = QFileInfo(disk).absolutePath(); folder.size() > sys.size();
         folder = QFileInfo(folder).absolutePath()) {
        if (QFileInfo::exists(folder + QStringLiteral("/idVendor"))) {
            facts.usb = true;
            facts.usbDevice = folder;
            facts.model = (readSmall(folder + QStringLiteral("/manufacturer")) + u' ' +
                           readSmall(folder + QStringLiteral("/product")))
                              .trimmed();
            break;
        }
        if (QFileInfo(folder).fileName().startsWith(u"mmc"))
            facts.usb = true; // a card reader
    }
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
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    return blockFacts(roots,
                      roots.sys + QStringLiteral("/class/block/") + (name.isEmpty() ? device.mid(5) : name));
}

// udev's record of a block device: "E:KEY=VALUE" lines.
QHash<QString, QString> udevProperties(const Roots &roots, const QString &dev)
{
    QHash<QString, QString> properties;
    if (dev.isEmpty())
        return properties;
    const QStringList lines = readSmall(roots.udev + QStringLiteral("/b") + dev).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(u"E:")) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 2)
                properties.insert(line.mid(2, equals - 2), line.mid(equals + 1));
        }
    }
    return properties;
}

// "\040" in the mount table, "\x20" in udev's records: escaped bytes back.
QString unescape(const QString &text, bool octal)
{
    QByteArray out;
    const QByteArray bytes = text.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const qsizetype start = octal ? i + 1 : i + 2;
        const qsizetype digits = octal ? 3 : 2;
        if (bytes[i] == '\\' && start + digits <= bytes.size() && (octal || bytes[i + 1] == 'x')) {
            bool ok = false;
            const int code = bytes.mid(start, digits).toInt(&ok, octal ? 8 : 16);
            if (ok) {
                out.append(char(code));
                i = start + digits - 1;
                continue;
            }
        }
        out.append(bytes[i]);
    }
    return QFile::decodeName(out);
}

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

QList<Volume> measured(QList<Volume> volumes)
{
    QList<Volume> out;
    for (Volume &volume : volumes) {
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

QByteArray mountTable(const Roots &roots)
{
    QByteArray table;
    if (!readRegularFile(roots.mountInfo, 16 << 20, &table, nullptr)) {
        // /proc files report no size; they are read as they come.
        QFile file(roots.mountInfo);
        if (file.open(QIODevice::ReadOnly))
            table = file.readAll();
    }
    return table;
}

// Calls `use(fields, separator)` for each line of the mount table, split into its fields, with the index
// of the "-" that ends the optional ones.
template <typename Use> void forEachMount(const Roots &roots, Use use)
{
    const QList<QByteArray> lines = mountTable(roots).split('\n');
    for (const QByteArray &line : lines) {
        const QStringList fields = QString::fromUtf8(line).split(u' ');
        const qsizetype separator = fields.indexOf(u"-"_qs);
        if (separator >= 6 && separator + 2 < fields.size())
            use(fields, separator);
    }
}

} // namespace

QStringList mountedFrom(const QStringList &numbers, const QStringList &devices, const Roots &roots)
{
    QStringList points;
    forEachMount(roots, [&](const QStringList &fields, qsizetype separator) {
        if (numbers.contains(fields[2]) || devices.contains(unescape(fields[separator + 2], true)))
            points.append(QDir::cleanPath(unescape(fields[4], true)));
    });
    return points;
}

bool isMountPoint(const QString &folder, const Roots &roots)
{
    const QString clean = QDir::cleanPath(folder);
    bool found = false;
    forEachMount(roots, [&](const QStringList &fields, qsizetype) {
        found = found || QDir::cleanPath(unescape(fields[4], true)) == clean;
    });
    return found;
}

QList<Volume> fromMountTable(const Roots &roots)
{
    QList<Volume> volumes;
    QHash<QString, qsizetype> byRoot;
    forEachMount(roots, [&](const QStringList &fields, qsizetype separator) {
        Volume volume;
        volume.root = QDir::cleanPath(unescape(fields[4], true));
        volume.type = fields[separator + 1];
        const QString source = unescape(fields[separator + 2], true);
        volume.readOnly = fields[5].split(u',').contains(u"ro"_qs);
        if (source.startsWith(u"/dev/"))
            volume.device = source;
        if (!Volumes::isSystem(volume)) {
            const BlockFacts facts =
                volume.device.isEmpty()
                    ? blockFacts(roots, roots.sys + QStringLiteral("/dev/block/") + fields[2])
                    : factsOfDevice(roots, volume.device);
            addFacts(volume, facts);
            const QHash<QString, QString> udev =
                udevProperties(roots, facts.dev.isEmpty() ? fields[2] : facts.dev);
            const QString label = udev.value(QStringLiteral("ID_FS_LABEL_ENC"));
            volume.label =
                label.isEmpty() ? udev.value(QStringLiteral("ID_FS_LABEL")) : unescape(label, false);
            // A FUSE file system on a block device says what it is only through udev.
            if (volume.type == u"fuseblk" && udev.contains(QStringLiteral("ID_FS_TYPE")))
                volume.type += u'.' + udev.value(QStringLiteral("ID_FS_TYPE"));
        }
        // The top mount of a stacked mount point hides the ones below it.
        const auto seen = byRoot.constFind(volume.root);
        if (seen != byRoot.cend()) {
            volumes[*seen] = volume;
        } else {
            byRoot.insert(volume.root, volumes.size());
            volumes.append(volume);
        }
    });
    return measured(volumes);
}

bool underMedia(const QString &path)
{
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
        Volume probe;
        probe.root = point;
        if (!Volumes::isSystem(probe))
            return point;
    }
    return mountPoints.value(0);
}

void addDeviceFacts(Volume &volume, const Roots &roots)
{
    BlockFacts facts = factsOfDevice(roots, volume.device);
    facts.usbDevice.clear(); // the service's grouping holds
    addFacts(volume, facts);
}

QList<Volume> current()
{
    const QString injected = qEnvironmentVariable("TRACKWRIGHT_TEST_VOLUMES");
    if (!injected.isEmpty())
        return Volumes::readList(injected);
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
        if (name.contains(u':') || readSmall(devices + u'/' + name + QStringLiteral("/idVendor")) != u"0781")
            continue;
        // Its interfaces are "<device>:<configuration>.<interface>"; class 08 is mass storage.
        const bool storage = std::any_of(names.begin(), names.end(), [&](const QString &other) {
            return other.startsWith(name + u':') &&
                   readSmall(devices + u'/' + other + QStringLiteral("/bInterfaceClass")) == u"08";
        });
        if (!storage)
            return true;
    }
    return false;
}

} // namespace SystemVolumes
