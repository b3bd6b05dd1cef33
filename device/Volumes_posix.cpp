// SPDX-License-Identifier: MIT
#include "Volumes.h"

#include "PathWithin.h"

#include <QDir>

#include <algorithm>

namespace Volumes {

bool isSystem(const Volume &volume)
{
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
    if (volume.system || systemTypes.contains(volume.type))
        return true;
    // A loop device holds an image (a snap, a disk image) unless the disk service set it up as a drive.
    if (!volume.loop && volume.device.startsWith(u"/dev/loop"))
        return true;
    const QString &root = volume.root;
    // A home folder on a volume of its own is still the user's home, whatever it holds.
    if (root == u"/" || root == u"/home" || root == QDir::cleanPath(QDir::homePath()))
        return true;
    static const QStringList systemTrees{u"/boot"_qs, u"/usr"_qs,       u"/var"_qs,  u"/opt"_qs,
                                         u"/srv"_qs,  u"/snap"_qs,      u"/proc"_qs, u"/sys"_qs,
                                         u"/dev"_qs,  u"/run/snapd"_qs, u"/efi"_qs,  u"/etc"_qs};
    return std::any_of(systemTrees.begin(), systemTrees.end(),
                       [&](const QString &tree) { return pathWithin(root, tree); }) &&
           !pathWithin(root, u"/run/media"_qs);
}

} // namespace Volumes
