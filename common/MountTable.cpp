// SPDX-License-Identifier: MIT
#include "MountTable.h"

#include <QFile>
#include <QList>

namespace MountTable {

namespace {

// Decodes in a single pass, so a backslash that comes out of an escape is never read as the start
// of another: "\134040" becomes the four characters "\040", not a blank.
QByteArray unescaped(const QByteArray &field)
{
    if (!field.contains('\\'))
        return field;
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto digit = [&](qsizetype at) {
            return at < field.size() && field[at] >= '0' && field[at] <= '7';
        };
        // Without three octal digits after it, a backslash is kept as it stands; digit() also
        // guards the end of the field.
        if (field[i] == '\\' && digit(i + 1) && digit(i + 2) && digit(i + 3)) {
            // "\040": 0 << 6 | 4 << 3 | 0 = 32, a blank.
            out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

} // namespace

bool parseLine(const QByteArray &line, Mount *mount)
{
    // id parent major:minor root point options [optional fields...] - type source super-options
    const QList<QByteArray> fields = line.split(' ');
    // The number of optional fields varies, so type and source are found from the "-". Six fixed
    // fields come first (0 to 5), hence index 6 at the earliest; with one optional field it is 7,
    // the type 8 and the source 9. An empty line has no "-" (-1) and is refused before `mount` is
    // touched.
    const qsizetype separator = fields.indexOf("-");
    if (separator < 6 || separator + 2 >= fields.size())
        return false;
    mount->device = fields[2];
    mount->point = unescaped(fields[4]);
    mount->options = fields[5];
    mount->type = unescaped(fields[separator + 1]);
    mount->source = unescaped(fields[separator + 2]);
    return true;
}

std::vector<Mount> read(const QString &path)
{
    // /proc files report no size: read as they come, up to a bound no real table reaches.
    constexpr qint64 maxBytes = 16 << 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray table = file.read(maxBytes);
    std::vector<Mount> mounts;
    // The piece after the last newline is empty, and parseLine() drops it like any other line that
    // is no mount.
    for (const QByteArray &line : table.split('\n')) {
        Mount mount;
        if (parseLine(line, &mount))
            mounts.push_back(std::move(mount));
    }
    return mounts;
}

} // namespace MountTable
