#include "jsd/listfile.h"

#include "core/atomicfile.h"
#include "core/fileaccess.h"

#include <QDir>
#include <QFile>

namespace tarvelin {

QByteArray listFileText(const QStringList &entries)
{
    QByteArray text("# Tarvelin: box types of TARVELIN.JSD, one a line, in build order\n");
    for (const QString &entry : entries)
        text += entry.toLatin1() + '\n';
    return text;
}

ListRead parseListFile(const QByteArray &text, const QString &shownName)
{
    // A file from another system may end its lines with CR LF.
    const QList<QByteArray> lines = text.split('\n');
    QStringList entries;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (const qsizetype hash = line.indexOf('#'); hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        bool ok = false;
        const int type = line.toInt(&ok, 10);
        // "+7" and "07" read as numbers but would not rebuild as written.
        const bool plain = ok && QByteArray::number(type) == line;
        if (!plain || type < ListFirstType || type > ListLastType) {
            const QString shown = QString::fromUtf8(line.left(40));
            return {{},
                    // One pass: a "%1" in the name or the line stays as it is.
                    QStringLiteral("Plik %1, wiersz %2: \"%3\" nie jest typem od %4 do %5.")
                        .arg(shownName, QString::number(i + 1), shown, QString::number(ListFirstType),
                             QString::number(ListLastType))};
        }
        entries << QString::number(type);
    }
    return {entries, {}};
}

ListRead loadListFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (const QString why = openForReading(file); !why.isEmpty())
        return {{}, fileMessage(QStringLiteral("Nie mozna odczytac listy"), shown, why)};
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("Nie mozna odczytac listy %1: %2.").arg(shown, file.errorString())};
    return parseListFile(text, shown);
}

QString saveListFile(const QString &path, const QStringList &entries)
{
    return replaceFile(path, listFileText(entries));
}

} // namespace tarvelin
