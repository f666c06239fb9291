#include "jsd/listfile.h"

#include "base/atomicfile.h"
#include "base/fileaccess.h"
#include "jsd/jsdfile.h"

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

namespace {

QString tooBig(const QString &shownName, qint64 size)
{
    return fileMessage(QStringLiteral("Nie mozna wczytac listy"), shownName,
                       QStringLiteral("plik jest za duzy (%1 bajtow, a lista najwyzej %2)")
                           .arg(QString::number(size), QString::number(ListFileMaxBytes)));
}

} // namespace

ListRead parseListFile(const QByteArray &text, const QString &shownName)
{
    if (text.size() > ListFileMaxBytes)
        return {{}, tooBig(shownName, text.size())};
    QByteArrayView rest(text);
    // Windows Notepad starts its UTF-8 files with a byte-order mark.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QStringList entries;
    // Line by line, so that a file that holds too many entries is refused at
    // the first one too many, without splitting the rest.
    for (qsizetype number = 1; !rest.isEmpty(); ++number) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (const qsizetype hash = line.indexOf('#'); hash >= 0)
            line.truncate(hash);
        // A file from another system may end its lines with CR LF.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        bool ok = false;
        const int type = line.toInt(&ok, 10);
        // "+7" and "07" read as numbers but would not rebuild as written.
        const bool plain = ok && QByteArray::number(type) == line;
        if (!plain || type < ListFirstType || type > ListLastType) {
            const QString shown = QString::fromUtf8(line.first(qMin<qsizetype>(line.size(), 40)));
            return {{},
                    // One pass: a "%1" in the name or the line stays as it is.
                    QStringLiteral("Plik %1, wiersz %2: \"%3\" nie jest typem od %4 do %5.")
                        .arg(shownName, QString::number(number), shown, QString::number(ListFirstType),
                             QString::number(ListLastType))};
        }
        if (entries.size() == JsdMaxEntries)
            return {{},
                    QStringLiteral("Plik %1, wiersz %2: wpis %3, a plik JSD miesci najwyzej %4 wpisow.")
                        .arg(shownName, QString::number(number), QString::number(JsdMaxEntries + 1),
                             QString::number(JsdMaxEntries))};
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
    // Refused by its size before a byte is read; and never more than one
    // byte past the limit, should the file grow meanwhile.
    if (file.size() > ListFileMaxBytes)
        return {{}, tooBig(shown, file.size())};
    const QByteArray text = file.read(ListFileMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("Nie mozna odczytac listy %1: %2.").arg(shown, file.errorString())};
    if (text.size() > ListFileMaxBytes)
        return {{}, tooBig(shown, qMax(file.size(), qint64(text.size())))};
    return parseListFile(text, shown);
}

QString saveListFile(const QString &path, const QStringList &entries)
{
    return replaceFile(path, listFileText(entries));
}

} // namespace tarvelin
