#pragma once

// The entries of a translation catalogue (.ts), as lupdate writes it.

#include <QFile>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

struct CatalogueEntry
{
    QString context, source, comment, translation;
    QString type; // "unfinished", "obsolete", "vanished"; empty when finished
    QString note; // the note to the translator (//: in the code)
};

// Empty when the file cannot be read or is not well-formed.
inline QList<CatalogueEntry> readCatalogue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<CatalogueEntry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    CatalogueEntry entry;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            entry = CatalogueEntry{context, {}, {}, {}, {}, {}};
        else if (xml.name() == QLatin1String("source"))
            entry.source = xml.readElementText();
        else if (xml.name() == QLatin1String("comment"))
            entry.comment = xml.readElementText();
        else if (xml.name() == QLatin1String("extracomment"))
            entry.note = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText();
            entries << entry;
        }
    }
    return xml.hasError() ? QList<CatalogueEntry>{} : entries;
}
