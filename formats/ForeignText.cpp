// SPDX-License-Identifier: MIT
#include "ForeignText.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <utility>

namespace ForeignText {

namespace {

// What Windows programs write in an .m3u. QtCore offers this code page only when built with ICU, so the
// 32 places where it differs from Latin-1 are here (the five it leaves undefined stay as Latin-1).
QString fromWindows1252(QByteArrayView bytes)
{
    // Indexed by the byte less 0x80: byte 0x93 takes high[19], which is 0x201C.
    static constexpr char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Each byte gives exactly one UTF-16 unit, so the loop fills the whole uninitialized string.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char byte : bytes) {
        // Plain char may be signed; a byte from 0x80 up would then be negative and miss the table.
        const auto unit = static_cast<unsigned char>(byte);
        *out++ = QChar(unit >= 0x80 && unit < 0xA0 ? high[unit - 0x80] : char16_t(unit));
    }
    return text;
}

} // namespace

QString decoded(QByteArrayView bytes, bool utf8)
{
    // The UTF-16 marks are tested first, because neither can occur in valid UTF-8.
    for (const auto &[mark, encoding] : {std::pair{QByteArrayView("\xFF\xFE"), QStringDecoder::Utf16LE},
                                         std::pair{QByteArrayView("\xFE\xFF"), QStringDecoder::Utf16BE}}) {
        if (bytes.startsWith(mark)) {
            QStringDecoder utf16(encoding, QStringDecoder::Flag::Stateless);
            const QString text = utf16(bytes.sliced(2));
            return text;
        }
    }
    // Taken off before either decoding, since Windows-1252 would show the mark as three
    // characters.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work on this conversion to QString, so it must come before hasError()
    // is asked.
    QString text = decoder(bytes);
    // A lone byte 0xE9 is invalid UTF-8: it becomes "é" through Windows-1252, or a replacement
    // character when `utf8` is set.
    return utf8 || !decoder.hasError() ? text : fromWindows1252(bytes);
}

bool isNoText(QByteArrayView bytes, QString *errorText)
{
    QString reason;
    // A file of nothing but blanks and line ends counts as empty too.
    if (bytes.trimmed().isEmpty())
        reason = QCoreApplication::translate("PlaylistFormats", "it is empty");
    else if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF") && bytes.contains('\0'))
        reason = QCoreApplication::translate("PlaylistFormats", "it holds binary data: it is no playlist");
    if (reason.isEmpty())
        return false;
    if (errorText)
        *errorText = reason;
    return true;
}

bool tooMany(const QStringList &entries, QString *errorText)
{
    // Exactly the limit is still accepted.
    if (entries.size() <= Limits::playlistEntries)
        return false;
    if (errorText)
        *errorText = QCoreApplication::translate("PlaylistFormats", "it holds more than %1 entries")
                         .arg(Limits::playlistEntries);
    return true;
}

void leaveOut(PlaylistFormat::LeftOuts *leftOut, QStringView text, PlaylistFormat::LeftOut::Why why)
{
    if (!leftOut)
        return;
    // Counted in UTF-16 units at each end: up to 1024 are kept whole, while 3000 become 512, an
    // ellipsis and 512, 1025 in all.
    constexpr qsizetype shown = 512;
    leftOut->append(PlaylistFormat::LeftOut{
        text.size() <= 2 * shown
            ? text.toString()
            : text.first(shown).toString().append(QChar(0x2026)).append(text.last(shown)),
        why});
}

} // namespace ForeignText
