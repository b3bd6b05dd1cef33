// SPDX-License-Identifier: MIT
#include "ProfileFile.h"

#include <QFileInfo>

#include "SafeRead.h"
#include "SafeWrite.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Keeps a settings file in memory as a list of lines, each with its own line end, so that an edit
// touches single lines and the rest can be joined again as it was. load() fills the list; value()
// and setValue() look for the section's header first and then for the key below it. Changes stay
// in memory until save() writes the whole list.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// The size check keeps a lone quote from counting as both ends of a pair, and both ends must be
// the same character.
bool hasSurroundingQuotes(QStringView text)
{
    return text.size() >= 2 && isQuote(text.front()) && text.front() == text.back();
}

// The section name of a "[name]" line, or a null string.
QString sectionName(QStringView line)
{
    const QStringView trimmed = trimBlanks(line);
    if (!trimmed.startsWith(u'['))
        return {};
    // A missing "]" is forgiven: "[Main" gives "Main".
    qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        close = trimmed.size();
    QString name = trimBlanks(trimmed.mid(1, close - 1)).toString();
    // Callers take a null name to mean "no header", so "[]" must give an empty name that is not
    // null.
    if (name.isNull())
        name = QStringLiteral("");
    return name;
}

bool isComment(QStringView line)
{
    return trimBlanks(line).startsWith(u';');
}

} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

// Runs load(), which replaces the lines held, so changes not yet saved are lost.
bool ProfileFile::isUnreadable(QString *reason)
{
    return !load(reason) && (QFileInfo::exists(m_path) || QFileInfo(m_path).isDir());
}

bool ProfileFile::load(QString *errorText)
{
    m_lines.clear();
    m_byteOrderMark = false;
    m_encoding = Encoding::Utf8;
    // A settings file is a few hundred bytes; anything that is not a plain file of reasonable size
    // is not one, and the defaults are used instead.
    constexpr qint64 maxBytes = 1024 * 1024;
    QByteArray bytes;
    if (!readRegularFile(m_path, maxBytes, &bytes, errorText))
        return false;
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // Notepad's "Unicode".
        m_encoding = bytes.startsWith("\xFF\xFE") ? Encoding::Utf16LittleEndian : Encoding::Utf16BigEndian;
        QStringDecoder utf16(m_encoding == Encoding::Utf16LittleEndian ? QStringDecoder::Utf16LE
                                                                       : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        text = utf16(QByteArrayView(bytes).sliced(2));
    } else {
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            m_byteOrderMark = true;
            bytes.remove(0, 3);
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError()) {
            m_encoding = Encoding::Latin1;
            text = QString::fromLatin1(bytes);
        }
    }

    // The lines of the text, and the same lines of the bytes: line ends are single units in the one and
    // single bytes in UTF-8 and Latin-1 alike.
    const auto split = [](const auto &all, auto take) {
        const auto unit = [&](qsizetype i) {
            return char16_t(all[i] == u'\r' ? u'\r' : all[i] == u'\n' ? u'\n' : 0);
        };
        qsizetype start = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (unit(i) == 0)
                continue;
            const qsizetype endLength =
                (unit(i) == u'\r' && i + 1 < all.size() && unit(i + 1) == u'\n') ? 2 : 1;
            take(start, i - start, endLength);
            i += endLength - 1;
            start = i + 1;
        }
        if (start < all.size())
            take(start, all.size() - start, 0);
    };
    split(text, [&](qsizetype start, qsizetype length, qsizetype endLength) {
        m_lines.push_back({text.mid(start, length), text.mid(start + length, endLength), {}});
    });
    // UTF-16 lines are written again from their text.
    if (m_encoding == Encoding::Utf16LittleEndian || m_encoding == Encoding::Utf16BigEndian)
        return true;
    std::vector<QByteArray> lineBytes;
    split(bytes, [&](qsizetype start, qsizetype length, qsizetype endLength) {
        lineBytes.push_back(bytes.mid(start, length + endLength));
    });
    // Whatever the decoder made of the bytes (a second byte-order mark it dropped), a line keeps its own
    // bytes only where the two agree line for line.
    if (lineBytes.size() == m_lines.size()) {
        for (size_t i = 0; i < m_lines.size(); ++i)
            m_lines[i].bytes = lineBytes[i];
    }
    return true;
}

// The first header that matches wins; a later section of the same name is not looked at.
qsizetype ProfileFile::findSection(const QString &section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (isComment(m_lines[i].text))
            continue;
        const QString name = sectionName(m_lines[i].text);
        if (!name.isNull() && name.compare(section, Qt::CaseInsensitive) == 0)
            return qsizetype(i);
    }
    return -1;
}

qsizetype ProfileFile::findKey(qsizetype header, const QString &key) const
{
    for (size_t i = size_t(header) + 1; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i].text;
        if (isComment(line))
            continue;
        // The next header ends the section, so a key of the same name further down is not found.
        if (!sectionName(line).isNull())
            break;
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && trimBlanks(QStringView(line).left(equals)).compare(key, Qt::CaseInsensitive) == 0)
            return qsizetype(i);
    }
    return -1;
}

QString ProfileFile::value(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return {};
    const qsizetype at = findKey(header, key);
    if (at < 0)
        return {};
    const QString &line = m_lines[size_t(at)].text;
    QStringView value = trimBlanks(QStringView(line).mid(line.indexOf(u'=') + 1));
    // Quotes come off after the outer blanks, so blanks inside them survive.
    if (hasSurroundingQuotes(value))
        value = value.mid(1, value.size() - 2);
    QString result = value.left(maxValueLength).toString();
    // An empty value must not be null, which stands for a missing key.
    if (result.isNull())
        result = QStringLiteral("");
    return result;
}

// The first line that has an end sets the style for added lines; LF when there is none.
QString ProfileFile::newLineEnd() const
{
    for (const Line &line : m_lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QStringLiteral("\n");
}

void ProfileFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const bool needsQuotes = trimBlanks(value).size() != value.size() || hasSurroundingQuotes(value);
    const QString written = needsQuotes ? u'"' + value + u'"' : value;
    const QString end = newLineEnd();

    qsizetype header = findSection(section);
    if (header < 0) {
        if (!m_lines.empty() && m_lines.back().end.isEmpty()) {
            m_lines.back().end = end;
            m_lines.back().bytes = QByteArray();
        }
        m_lines.push_back({u'[' + section + u']', end, {}});
        m_lines.push_back({key + u'=' + written, end, {}});
        return;
    }
    const qsizetype at = findKey(header, key);
    if (at >= 0) {
        Line &line = m_lines[size_t(at)];
        line.bytes = QByteArray();
        line.text =
            trimBlanks(QStringView(line.text).left(line.text.indexOf(u'='))).toString() + u'=' + written;
        return;
    }
    // After the section's last key or comment, so that blank lines before the next section stay there.
    size_t insertAt = size_t(header) + 1;
    for (size_t i = size_t(header) + 1; i < m_lines.size(); ++i) {
        if (!sectionName(m_lines[i].text).isNull())
            break;
        if (!trimBlanks(m_lines[i].text).isEmpty())
            insertAt = i + 1;
    }
    if (m_lines[insertAt - 1].end.isEmpty()) {
        m_lines[insertAt - 1].end = end;
        m_lines[insertAt - 1].bytes = QByteArray();
    }
    m_lines.insert(m_lines.begin() + qsizetype(insertAt), Line{key + u'=' + written, end, {}});
}

bool ProfileFile::save(QString *errorText) const
{
    QByteArray bytes;
    if (m_encoding == Encoding::Utf16LittleEndian || m_encoding == Encoding::Utf16BigEndian) {
        QString text;
        for (const Line &line : m_lines)
            text += line.text + line.end;
        const bool little = m_encoding == Encoding::Utf16LittleEndian;
        QStringEncoder utf16(little ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        bytes = (little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) + QByteArray(utf16(text));
        return replaceFile(m_path, bytes, errorText);
    }
    // Lines changed in a Latin-1 file are written in Latin-1 where they can be; one that cannot makes the
    // whole file UTF-8, which is then read back as it was written.
    const bool latin1 =
        m_encoding == Encoding::Latin1 && std::all_of(m_lines.begin(), m_lines.end(), [](const Line &line) {
            return !line.bytes.isNull() || std::all_of(line.text.begin(), line.text.end(),
                                                       [](QChar c) { return c.unicode() <= 0xFF; });
        });
    const auto assemble = [this](bool keepBytes, bool asLatin1) {
        QByteArray out;
        for (const Line &line : m_lines) {
            if (keepBytes && !line.bytes.isNull())
                out += line.bytes;
            else
                out += asLatin1 ? (line.text + line.end).toLatin1() : (line.text + line.end).toUtf8();
        }
        return out;
    };
    bytes = assemble(m_encoding == Encoding::Utf8 || latin1, latin1);
    // Read back, a Latin-1 file must still be one: once the bytes that made it so are gone (a changed
    // line held them), the whole file is written as UTF-8 instead.
    if (latin1) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoding is done when the result is taken.
        const QString decoded = utf8(bytes);
        if (!utf8.hasError())
            bytes = assemble(false, false);
    }
    if (m_byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");
    return replaceFile(m_path, bytes, errorText);
}
