// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Upper-cases ASCII letters only, as the extension list is matched: "é" stays "é" whatever the locale.
inline QString upperAscii(QStringView text)
{
    QString result = text.toString();
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return result;
}
