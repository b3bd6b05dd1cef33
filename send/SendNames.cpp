// SPDX-License-Identifier: MIT
#include "SendNames.h"

#include "ForeignText.h"

#include <QStringList>

namespace SendNames {

namespace {

constexpr qsizetype longest = 255;
// An extension longer than this is part of the name, and cut with it.
constexpr qsizetype longestExtension = 16;

qsizetype extensionAt(QStringView name, bool isFile)
{
    const qsizetype dot = isFile ? name.lastIndexOf(u'.') : -1;
    return dot > 0 && name.size() - dot <= longestExtension ? dot : name.size();
}

void dropTrailing(QString &name)
{
    while (!name.isEmpty() && (name.back() == u'.' || name.back() == u' '))
        name.chop(1);
}

// `text` cut to `units`, never between the two halves of a character.
QString cut(QStringView text, qsizetype units)
{
    if (text.size() <= units)
        return text.toString();
    if (units > 0 && text[units - 1].isHighSurrogate())
        --units;
    return text.first(units).toString();
}

bool isDeviceName(QStringView name)
{
    // Windows takes "CON.mp3" and "con .txt" for the device as well: what comes before the first dot.
    QStringView base = name.first(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    while (!base.isEmpty() && base.back() == u' ')
        base.chop(1);
    static const QStringList devices{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                     QStringLiteral("NUL")};
    if (devices.contains(base.toString(), Qt::CaseInsensitive))
        return true;
    return base.size() == 4 &&
           (base.first(3).compare(u"COM", Qt::CaseInsensitive) == 0 ||
            base.first(3).compare(u"LPT", Qt::CaseInsensitive) == 0) &&
           base[3] >= u'1' && base[3] <= u'9';
}

} // namespace

QString legal(QStringView name, bool isFile)
{
    QString out = name.toString();
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || u == u'\\' || u == u'/' || u == u':' || u == u'*' || u == u'?' ||
            u == u'"' || u == u'<' || u == u'>' || u == u'|')
            c = u'_';
    }
    dropTrailing(out);
    // A cut can leave a device's name ("NUL    x.mp3" cut to "NUL.mp3"), and its "_" a name one unit
    // too long: the two in turn until both hold.
    for (int round = 0; round < 2; ++round) {
        if (out.size() > longest) {
            const qsizetype dot = extensionAt(out, isFile);
            const QString extension = out.mid(dot);
            QString base = cut(QStringView(out).first(dot), longest - extension.size());
            dropTrailing(base);
            out = base + extension;
        }
        if (isDeviceName(out)) {
            const qsizetype dot = out.indexOf(u'.') < 0 ? out.size() : out.indexOf(u'.');
            out.insert(dot, u'_');
        }
    }
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString key(QStringView name)
{
    return name.toString().toCaseFolded();
}

QString unique(const QString &name, bool isFile, const QSet<QString> &taken)
{
    if (!taken.contains(key(name)))
        return name;
    const qsizetype dot = extensionAt(name, isFile);
    const QString extension = name.mid(dot);
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        const QString candidate =
            cut(QStringView(name).first(dot), longest - extension.size() - suffix.size()) + suffix +
            extension;
        if (!taken.contains(key(candidate)))
            return candidate;
    }
}

QString fromBytes(QByteArrayView bytes)
{
    return ForeignText::decoded(bytes, false);
}

} // namespace SendNames
