/*
 * Words a build's report in Polish: countedWord picks a noun's form from the count, and
 * buildSummary joins the counts to the file name and folder.
 */
#include "jsd/buildsummary.h"

#include <QDir>
#include <QFileInfo>

namespace tarvelin {

QString countedWord(qint64 count, const char *one, const char *few, const char *many)
{
    const qint64 tens = count % 100, units = count % 10;
    const char *word = many;
    // Only exactly 1 takes the first form, so 21 ends up with many. 22 has units 2 and tens 22 and
    // takes few; 112 has tens 12 and keeps many.
    if (count == 1)
        word = one;
    else if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        word = few;
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(word);
}

QString entriesText(qint64 count) { return countedWord(count, "wpis", "wpisy", "wpisow"); }

QString bytesText(qint64 count) { return countedWord(count, "bajt", "bajty", "bajtow"); }

QString buildSummary(const QString &path, qint64 entries, qint64 bytes)
{
    const QFileInfo file(path);
    // A single arg() call fills all the places in one pass, so a "%2" in a file name is not filled
    // in turn.
    return QStringLiteral("Zapisano %1: %2, %3\nw %4")
        .arg(file.fileName(), entriesText(entries), bytesText(bytes),
             QDir::toNativeSeparators(file.absolutePath()));
}

} // namespace tarvelin
