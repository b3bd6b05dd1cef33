// SPDX-License-Identifier: MIT
#include "OwnPlaylists.h"

#include "HeldBytes.h"

#include "PlayerFile.h"
#include "PlaylistBatch.h"
#include "PlaylistsFolder.h"

#include <QDir>
#include <QStringDecoder>

namespace {

// Far more than the names of every playlist a player can hold; a record larger than that is no record.
constexpr qint64 recordBytes = 8 * 1024 * 1024;

const QByteArray header = "# Trackwright: the playlists here made or changed by hand. A run deletes or "
                          "replaces them only when told to.\n";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A part of a line between escapes. Qt's UTF-8 decoding drops a byte-order mark at the start of what
// it decodes and carries an unfinished sequence over to the next call: neither may change a name.
QString fromUtf8(const char *bytes, qsizetype size)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes, size));
}

} // namespace

const QString OwnPlaylists::recordName = QStringLiteral(".trackwright-own.txt");

QByteArray OwnPlaylists::encode(const QStringList &names)
{
    QByteArray bytes = header;
    for (const QString &name : names) {
        // One name a line, read back exactly: the few characters that would end or change a line, and
        // the bytes of a name that is no UTF-8, are written escaped.
        qsizetype plain = 0;
        for (qsizetype i = 0; i <= name.size(); ++i) {
            const char16_t c = i < name.size() ? name.at(i).unicode() : 0;
            const bool escaped = c == u'\\' || c == u'\n' || c == u'\r' ||
                                 (i < name.size() && FolderListing::isHeldAt(name, i));
            if (i < name.size() && !escaped)
                continue;
            bytes += QStringView(name).mid(plain, i - plain).toUtf8();
            plain = i + 1;
            if (i == name.size())
                break;
            if (c == u'\\')
                bytes += "\\\\";
            else if (c == u'\n')
                bytes += "\\n";
            else if (c == u'\r')
                bytes += "\\r";
            else
                bytes += "\\x" +
                         QByteArray::number(c - FolderListing::heldByte, 16).toUpper().rightJustified(2, '0');
        }
        bytes += '\n';
    }
    return bytes;
}

QStringList OwnPlaylists::decode(const QByteArray &bytes)
{
    QStringList names;
    // A file saved by an editor that marks UTF-8.
    const QByteArray text = bytes.startsWith("\xef\xbb\xbf") ? bytes.mid(3) : bytes;
    for (QByteArray line : text.split('\n')) {
        // A name's own CR is written escaped: a bare one ends a line edited on Windows.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QString name;
        qsizetype plain = 0;
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i < line.size() && line.at(i) != '\\')
                continue;
            name += fromUtf8(line.constData() + plain, i - plain);
            if (i == line.size())
                break;
            const char next = i + 1 < line.size() ? line.at(i + 1) : '\0';
            if (next == 'n') {
                name += u'\n';
                ++i;
            } else if (next == 'r') {
                name += u'\r';
                ++i;
            } else if (next == 'x' && i + 3 < line.size() && hexValue(line.at(i + 2)) >= 0 &&
                       hexValue(line.at(i + 3)) >= 0 && hexValue(line.at(i + 2)) >= 8) {
                name += QChar(char16_t(FolderListing::heldByte + hexValue(line.at(i + 2)) * 16 +
                                       hexValue(line.at(i + 3))));
                i += 3;
            } else {
                // "\\", and a backslash that starts nothing known, stand for themselves.
                name += u'\\';
                if (next == '\\')
                    ++i;
            }
            plain = i + 1;
        }
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

bool OwnPlaylists::read(const PlaylistsFolder &folder, QString *errorText)
{
    m_folder = &folder;
    m_names.clear();
    m_keys.clear();
    m_added.clear();
    m_changed = false;
    if (!folder.inspect(recordName).isFile)
        return true;
    QByteArray bytes;
    if (!folder.read(recordName, recordBytes, &bytes, errorText))
        return false;
    for (const QString &name : decode(bytes)) {
        const QString key = keyOf(name);
        if (!m_keys.contains(key)) {
            m_keys.insert(key);
            m_names.append(name);
        }
    }
    return true;
}

QString OwnPlaylists::keyOf(const QString &name) const
{
    return m_folder ? m_folder->sameFileKey(name) : name;
}

bool OwnPlaylists::contains(const QString &name) const
{
    return m_keys.contains(keyOf(name));
}

void OwnPlaylists::add(const QString &name)
{
    const QString key = keyOf(name);
    if (m_keys.contains(key))
        return;
    m_keys.insert(key);
    m_names.append(name);
    m_added.insert(key);
    m_changed = true;
}

void OwnPlaylists::remove(const QString &name)
{
    const QString key = keyOf(name);
    if (!m_keys.remove(key))
        return;
    m_added.remove(key);
    m_names.erase(
        std::remove_if(m_names.begin(), m_names.end(), [&](const QString &n) { return keyOf(n) == key; }),
        m_names.end());
    m_changed = true;
}

bool OwnPlaylists::withdraw(const QString &name)
{
    if (!m_added.contains(keyOf(name)))
        return false;
    remove(name);
    return true;
}

bool OwnPlaylists::addTo(PlaylistBatch &batch, const PlaylistsFolder &folder, QString *errorText) const
{
    QStringList present;
    for (const QString &name : m_names) {
        if (m_added.contains(keyOf(name)) || folder.inspect(name).isFile)
            present.append(name);
    }
    PlayerFile record(QDir::toNativeSeparators(folder.path() + u'/' + recordName));
    record.inspect(folder);
    record.setBytes(encode(present));
    return batch.add(record, errorText);
}
