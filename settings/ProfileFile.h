// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

// A profile ("ini") file with the semantics of the Windows private-profile service: sections and keys
// match ignoring case, ";" lines are comments, a value is the text after the first "=" without blanks
// at its ends and without one pair of surrounding quotes. Writing changes only the line of the key and
// keeps every other line, comment and line ending as it was.
class ProfileFile
{
public:
    static constexpr qsizetype maxValueLength = 2047;

    explicit ProfileFile(QString path);

    // Reads the file: UTF-16 after its byte-order mark (FF FE or FE FF), else UTF-8 (a byte-order mark is
    // accepted), or Latin-1 where it is not valid UTF-8. False, leaving the profile empty, with the
    // reason, when it cannot be read.
    bool load(QString *errorText = nullptr);
    // Whether the file is there but cannot be read (too big, unreadable, no regular file), so that
    // saving would replace what it holds; `reason` says why. A file not there can be made.
    bool isUnreadable(QString *reason = nullptr);

    // The key's value, or a null string when the section or key is missing.
    QString value(const QString &section, const QString &key) const;

    // Replaces the first occurrence of the key in its section, or adds it at the end of the section, or
    // adds the section at the end. Values that a read would alter are written inside double quotes.
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes the whole profile through a file that replaces the old one only once complete, in the
    // encoding it was read in; the lines not changed keep their own bytes.
    bool save(QString *errorText = nullptr) const;

    QString path() const { return m_path; }

private:
    struct Line
    {
        QString text;
        QString end; // the line's own end: "\r\n", "\n", "\r" or nothing for the last line
        QByteArray bytes; // text and end as the file held them; null once changed, or for a new line
    };
    enum class Encoding { Utf8, Latin1, Utf16LittleEndian, Utf16BigEndian };
    // Index of the section's header line, or -1.
    qsizetype findSection(const QString &section) const;
    // Index of the key's line within the section starting at `header`, or -1.
    qsizetype findKey(qsizetype header, const QString &key) const;
    QString newLineEnd() const;

    QString m_path;
    std::vector<Line> m_lines;
    bool m_byteOrderMark = false;
    Encoding m_encoding = Encoding::Utf8;
};
