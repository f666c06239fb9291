#include "jsd/listfile.h"

#include "base/atomicfile.h"
#include "base/fileaccess.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdmessages.h"

#include <QDir>
#include <QFile>

namespace tarvelin {

std::optional<int> parseJsdBoxType(QStringView text)
{
    // Two digits at most, so no text is long enough to overflow.
    if (text.isEmpty() || text.size() > 2 || text.front() == u'0')
        return std::nullopt;
    int type = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        type = type * 10 + (c.unicode() - u'0');
    }
    if (type < ListFirstType || type > ListLastType)
        return std::nullopt;
    return type;
}

QByteArray listFileText(const QList<int> &types)
{
    QByteArray text("# Tarvelin: box types of TARVELIN.JSD, one a line, in build order\n");
    for (const int type : types)
        text += QByteArray::number(type) + '\n';
    return text;
}

Result<QList<int>> parseListFile(const QByteArray &text, const QString &shownName)
{
    if (text.size() > ListFileMaxBytes)
        return listTooBig(shownName, text.size());
    QByteArrayView rest(text);
    // Windows Notepad starts its UTF-8 files with a byte-order mark.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QList<int> types;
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
        const std::optional<int> type = parseJsdBoxType(QString::fromLatin1(line));
        if (!type)
            return listLineNotAJsdBoxType(shownName, number,
                                       QString::fromUtf8(line.first(qMin<qsizetype>(line.size(), 40))));
        if (types.size() == JsdMaxEntries)
            return listLineTooManyEntries(shownName, number);
        types << *type;
    }
    return types;
}

Result<QList<int>> loadListFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (Done opened = openForReading(file); !opened)
        return listUnreadable(shown, opened.detail());
    // Refused by its size before a byte is read; and never more than one
    // byte past the limit, should the file grow meanwhile.
    if (file.size() > ListFileMaxBytes)
        return listTooBig(shown, file.size());
    const Result<QByteArray> text = readAtMost(file, ListFileMaxBytes + 1);
    if (!text)
        return listUnreadable(shown, text.detail());
    if (text->size() > ListFileMaxBytes)
        return listTooBig(shown, qMax(file.size(), qint64(text->size())));
    return parseListFile(text.value(), shown);
}

Done saveListFile(const QString &path, const QList<int> &types) { return replaceFile(path, listFileText(types)); }

} // namespace tarvelin
