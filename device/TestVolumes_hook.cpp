// SPDX-License-Identifier: MIT
#include "TestVolumes.h"

#include "SafeRead.h"

#include <QDir>
#include <QStorageInfo>

namespace TestVolumes {

// Turns the text file named by an environment variable into a list of volumes, one for each usable
// line. Only an unset or empty variable gives nullopt; a named file that cannot be read gives an
// empty list, which a caller can tell from "nothing given".
std::optional<QList<Volume>> given()
{
    const QString path = qEnvironmentVariable("TRACKWRIGHT_TEST_VOLUMES");
    if (path.isEmpty())
        return std::nullopt;
    QList<Volume> volumes;
    // Only a regular file of a sensible size: a FIFO or /dev/zero named here must not hang the program.
    QByteArray bytes;
    if (!readRegularFile(path, 1 << 20, &bytes, nullptr))
        return volumes;
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray &line : lines) {
        const QStringList fields = QString::fromUtf8(line).trimmed().split(u'\t');
        // Trimming has also taken tabs off the line's ends, so "/m<TAB>X<TAB>" is left with two
        // fields and is skipped, as a blank line is.
        if (fields.size() < 3 || fields[0].isEmpty())
            continue;
        Volume volume;
        volume.root = QDir::cleanPath(QDir::fromNativeSeparators(fields[0]));
        volume.label = fields[1];
        volume.type = fields[2];
        const QStringList flags = fields.value(3).split(u',', Qt::SkipEmptyParts);
        for (const QString &flag : flags) {
            const QString key = flag.section(u'=', 0, 0);
            // Everything after the first "=" belongs to the value: "model=A=B" gives "A=B".
            const QString value = flag.section(u'=', 1);
            if (key == u"removable")
                volume.removable = true;
            else if (key == u"usb")
                volume.usb = true;
            else if (key == u"ro")
                volume.readOnly = true;
            else if (key == u"group")
                volume.deviceGroup = value;
            else if (key == u"unit")
                volume.unit = value.toInt();
            else if (key == u"model")
                volume.model = value;
        }
        // The sizes are real ones: for a root that is a plain folder, they are those of the file
        // system holding it.
        const QStorageInfo info(volume.root);
        volume.bytesTotal = info.bytesTotal();
        volume.bytesFree = info.bytesAvailable();
        volumes.append(volume);
    }
    return volumes;
}

} // namespace TestVolumes
