// SPDX-License-Identifier: MIT
#include "DiskServiceVolumes.h"

#include <algorithm>

namespace SystemVolumes {

// Turns the disk service's objects into volumes. fromDiskService() fetches them, keeps the
// filesystems that are mounted somewhere, and passes each to fromDiskObject(), which joins the
// block object's own properties with those of the drive it points to. An object that is absent or
// no block device gives a default Volume.
Volume fromDiskObject(const UDisks::Objects &objects, const QDBusObjectPath &path, const Roots &roots)
{
    Volume volume;
    const auto object = objects.constFind(path);
    if (object == objects.cend() || !object->contains(UDisks::blockInterface))
        return volume;
    const UDisks::Interfaces &interfaces = object.value();
    const QStringList points =
        UDisks::paths(interfaces.value(UDisks::filesystemInterface).value(u"MountPoints"_qs));
    const QVariantMap &block = interfaces[UDisks::blockInterface];
    volume.root = preferredRoot(points);
    volume.block = path.path();
    volume.label = block.value(u"IdLabel"_qs).toString();
    volume.type = block.value(u"IdType"_qs).toString();
    volume.device = UDisks::path(block.value(u"Device"_qs));
    volume.readOnly = block.value(u"ReadOnly"_qs).toBool();
    volume.system = block.value(u"HintSystem"_qs).toBool() || block.value(u"HintIgnore"_qs).toBool();
    // The service calls every loop device a system one unless a user set it up. An image that it
    // mounted under a user's media folder, or that a user set up, is a drive like a plugged-in one.
    if (interfaces.contains(UDisks::loopInterface)) {
        const bool mediaFolder = std::any_of(points.begin(), points.end(), underMedia);
        // An image set up by UID 1000 counts as a drive, so its system mark is dropped; one set up
        // by root (0, also the value when the property is absent) needs a mount point under a
        // media folder.
        volume.loop = mediaFolder || interfaces[UDisks::loopInterface].value(u"SetupByUID"_qs).toUInt() != 0;
        volume.system = volume.system && !volume.loop;
    }
    const QString drivePath = block.value(u"Drive"_qs).value<QDBusObjectPath>().path();
    const auto drive = objects.constFind(QDBusObjectPath(drivePath));
    // A block device that belongs to no drive names "/" here; the drive fields then keep their
    // defaults.
    if (drivePath != u"/" && drive != objects.cend() && drive->contains(UDisks::driveInterface)) {
        const QVariantMap &properties = (*drive)[UDisks::driveInterface];
        volume.drive = drivePath;
        volume.removable =
            properties.value(u"Removable"_qs).toBool() || properties.value(u"MediaRemovable"_qs).toBool();
        const QString connection = properties.value(u"ConnectionBus"_qs).toString();
        volume.usb = connection == u"usb" || connection == u"sdio";
        const QString sibling = properties.value(u"SiblingId"_qs).toString();
        // Drives of one device, such as a player's memory and its card slot, share a SiblingId;
        // without one, the drive's own path still groups its partitions.
        volume.deviceGroup = sibling.isEmpty() ? drivePath : sibling;
        // simplified() drops the space left over when vendor or model is missing.
        volume.model =
            (properties.value(u"Vendor"_qs).toString() + u' ' + properties.value(u"Model"_qs).toString())
                .simplified();
    }
    addDeviceFacts(volume, roots);
    return volume;
}

bool fromDiskService(const QDBusConnection &bus, QList<Volume> *volumes, QString *errorText,
                     const Roots &roots)
{
    UDisks::Objects objects;
    // On failure `volumes` keeps what it held.
    if (!UDisks::objects(bus, &objects, errorText))
        return false;
    QList<Volume> found;
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        if (!object->contains(UDisks::filesystemInterface) ||
            UDisks::paths((*object)[UDisks::filesystemInterface].value(u"MountPoints"_qs)).isEmpty())
            continue;
        found.append(fromDiskObject(objects, object.key(), roots));
    }
    *volumes = measured(found);
    return true;
}

} // namespace SystemVolumes
