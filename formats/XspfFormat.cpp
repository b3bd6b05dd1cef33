// SPDX-License-Identifier: MIT
#include "XspfFormat.h"

#include "ForeignText.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace XspfFormat {

bool decode(const QByteArray &bytes, QStringList *entries, QString *errorText)
{
    entries->clear();
    QXmlStreamReader xml(bytes);
    // A DTD could declare entities that grow without end or that name other files: none is read.
    xml.setEntityResolver(nullptr);
    bool inTrack = false;
    bool located = false;
    while (!xml.atEnd() && entries->size() <= Limits::playlistEntries) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (errorText)
                *errorText = QCoreApplication::translate(
                    "PlaylistFormats", "it holds a document type declaration, which is not read");
            return false;
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"track") {
                inTrack = true;
                located = false;
            } else if (inTrack && !located && xml.name() == u"location") {
                // A track may give several places; the first is the one meant.
                const QString location = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                located = true;
                if (!location.isEmpty())
                    entries->append(location);
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == u"track")
                inTrack = false;
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        if (errorText)
            *errorText =
                QCoreApplication::translate("PlaylistFormats", "it is not well-formed XML: %1 (line %2)")
                    .arg(xml.errorString())
                    .arg(xml.lineNumber());
        return false;
    }
    return !ForeignText::tooMany(*entries, errorText);
}

} // namespace XspfFormat
