#include "jsd/jsdreader.h"

#include "base/fileaccess.h"
#include "jsd/basecode.h"
#include "jsd/listfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace tarvelin {

namespace {

int word(const QByteArray &bytes, int at) { return uchar(bytes[at]) | (uchar(bytes[at + 1]) << 8); }

struct Template
{
    int type;
    QByteArray bytes;
};

// Splits the body by depth-first search over (record, offset): a record that
// fits more than one template may need the second choice for the rest to
// fit, and a place already known not to lead to a whole split is not tried
// twice, so the search stays linear in the places.
class Splitter
{
public:
    Splitter(const QByteArray &file, const QList<Template> &templates, int count)
        : m_file(file), m_templates(templates), m_count(count)
    {
    }

    bool split() { return from(0, JsdHeaderSize); }

    const QList<int> &chosen() const { return m_chosen; }
    const QList<int> &offsets() const { return m_offsets; }
    // The furthest record the search reached without a template to fit it.
    int failedRecord() const { return m_failedRecord; }
    int failedOffset() const { return m_failedOffset; }

private:
    bool fits(const QByteArray &t, int position, int offset) const
    {
        if (m_file.size() - offset < t.size())
            return false;
        const char *record = m_file.constData() + offset;
        return std::memcmp(record, t.constData(), JsdPositionOffset) == 0 &&
               uchar(record[JsdPositionOffset]) == uchar(position) &&
               std::memcmp(record + JsdPositionOffset + 1, t.constData() + JsdPositionOffset + 1,
                           size_t(t.size() - JsdPositionOffset - 1)) == 0;
    }

    bool from(int position, int offset)
    {
        if (position == m_count)
            return offset == m_file.size() || fail(position, offset);
        if (m_dead.contains(key(position, offset)))
            return false;
        for (const Template &t : m_templates) {
            if (!fits(t.bytes, position, offset))
                continue;
            m_chosen << t.type;
            m_offsets << offset;
            if (from(position + 1, offset + int(t.bytes.size())))
                return true;
            m_chosen.removeLast();
            m_offsets.removeLast();
        }
        m_dead.insert(key(position, offset));
        return fail(position, offset);
    }

    bool fail(int position, int offset)
    {
        if (position > m_failedRecord) {
            m_failedRecord = position;
            m_failedOffset = offset;
        }
        return false;
    }

    static qint64 key(int position, int offset) { return (qint64(position) << 32) | quint32(offset); }

    const QByteArray &m_file;
    const QList<Template> &m_templates;
    const int m_count;
    QList<int> m_chosen, m_offsets;
    QSet<qint64> m_dead;
    int m_failedRecord = -1;
    int m_failedOffset = 0;
};

// A template with its position byte cleared: two templates that are equal
// this way build equal records at every position.
QByteArray withoutPosition(QByteArray bytes)
{
    bytes[JsdPositionOffset] = '\0';
    return bytes;
}

} // namespace

JsdRecovered readJsd(const QByteArray &bytes, const JsdTemplates &templates, const QString &shownName)
{
    const auto refused = [&shownName](const QString &why) {
        return JsdRecovered{{}, {}, QStringLiteral("Plik %1: %2.").arg(shownName, why)};
    };
    if (bytes.size() < JsdHeaderSize)
        return refused(QStringLiteral("ma %1 bajtow, a sam naglowek JSD ma %2").arg(bytes.size()).arg(JsdHeaderSize));
    if (!bytes.startsWith("J2SD"))
        return refused(QStringLiteral("brak podpisu J2SD, to nie jest plik JSD"));
    const int count = word(bytes, 4), repeated = word(bytes, 6);
    if (count != repeated)
        return refused(QStringLiteral("liczby wpisow w naglowku nie zgadzaja sie (%1 i %2)").arg(count).arg(repeated));
    if (count > JsdMaxEntries)
        return refused(QStringLiteral("naglowek podaje %1 wpisow, a plik JSD miesci najwyzej %2")
                           .arg(count)
                           .arg(JsdMaxEntries));
    const int body = word(bytes, 8);
    if (body != bytes.size() - JsdHeaderSize)
        return refused(QStringLiteral("naglowek podaje %1 bajtow rekordow, a po naglowku jest %2")
                           .arg(body)
                           .arg(bytes.size() - JsdHeaderSize));
    // The rest of the header is fixed; another value would not rebuild.
    static const QByteArray tail("\x02\0\0\0\0\0", 6);
    if (bytes.mid(10, 6) != tail)
        return refused(QStringLiteral("nieznane bajty 10-15 naglowka"));

    QList<Template> usable;
    for (auto it = templates.cbegin(); it != templates.cend(); ++it)
        if (it.value().size() >= JsdMinTemplate)
            usable.append({it.key(), it.value()});
    std::sort(usable.begin(), usable.end(), [](const Template &a, const Template &b) { return a.type < b.type; });

    if (usable.isEmpty() && count > 0)
        return refused(QStringLiteral("brak wzorcow w JSD/, z ktorymi mozna porownac rekordy"));

    Splitter splitter(bytes, usable, count);
    if (!splitter.split()) {
        const int record = splitter.failedRecord(), offset = splitter.failedOffset();
        if (record == count)
            return refused(QStringLiteral("po %1 rekordach zostaje %2 bajtow, ktore nie naleza do zadnego")
                               .arg(count)
                               .arg(bytes.size() - offset));
        return refused(QStringLiteral("rekord %1 (offset %2) nie pasuje do zadnego wzorca").arg(record + 1).arg(offset));
    }

    JsdRecovered recovered;
    recovered.types = splitter.chosen();
    // One note for each group of equal templates, however many records it
    // took: a file of 200 such records gets one line, not 200.
    struct Equal
    {
        int type;
        QString others;
        int records;
        qsizetype first;
    };
    QList<Equal> equals;
    for (qsizetype i = 0; i < recovered.types.size(); ++i) {
        const int type = recovered.types[i];
        const QByteArray taken = withoutPosition(templates.value(type));
        QStringList equal;
        for (const Template &t : usable)
            if (t.type != type && withoutPosition(t.bytes) == taken)
                equal << QString::number(t.type);
        if (equal.isEmpty())
            continue;
        const auto seen = std::find_if(equals.begin(), equals.end(), [type](const Equal &e) { return e.type == type; });
        if (seen != equals.end())
            ++seen->records;
        else
            equals.append({type, equal.join(QStringLiteral(", ")), 1, i});
    }
    for (const Equal &e : equals)
        recovered.notes << QStringLiteral("Wzorce typow %1 i %2 sa rowne, wzieto typ %1 w %3 (pierwszy: rekord %4, "
                                          "offset %5).")
                               .arg(e.type)
                               .arg(e.others)
                               .arg(e.records == 1 ? QStringLiteral("1 rekordzie")
                                                   : QString::number(e.records) + QStringLiteral(" rekordach"))
                               .arg(e.first + 1)
                               .arg(splitter.offsets()[e.first]);
    return recovered;
}

JsdTemplatesRead loadJsdTemplates(const QString &programDir)
{
    const QDir dir(programDir);
    JsdTemplatesRead read;
    for (int type = ListFirstType; type <= ListLastType; ++type) {
        const QString path = dir.filePath(jsdTemplateName(type));
        if (!QFileInfo::exists(path))
            continue;
        const QString shown = QDir::toNativeSeparators(path);
        if (FileExists(path) != TrueValue)
            return {{}, QStringLiteral("Nie mozna odczytac wzorca %1: to nie jest zwykly plik.").arg(shown)};
        QFile file(path);
        if (const QString why = openForReading(file); !why.isEmpty())
            return {{}, fileMessage(QStringLiteral("Nie mozna otworzyc wzorca"), shown, why)};
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return {{}, QStringLiteral("Nie mozna odczytac wzorca %1: %2.").arg(shown, file.errorString())};
        read.templates.insert(type, bytes);
    }
    return read;
}

JsdRecovered readJsdFile(const QString &path, const QString &programDir)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (const QString why = openForReading(file); !why.isEmpty())
        return {{}, {}, fileMessage(QStringLiteral("Nie mozna odczytac"), shown, why)};
    // Nothing bigger can be a JSD file; a huge file is refused unread.
    if (file.size() > JsdHeaderSize + JsdMaxBody)
        return {{}, {}, QStringLiteral("Plik %1: ma %2 bajtow, a plik JSD najwyzej %3.")
                            .arg(shown, QString::number(file.size()), QString::number(JsdHeaderSize + JsdMaxBody))};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, {}, QStringLiteral("Nie mozna odczytac %1: %2.").arg(shown, file.errorString())};
    const JsdTemplatesRead templates = loadJsdTemplates(programDir);
    if (!templates.error.isEmpty())
        return {{}, {}, templates.error};
    return readJsd(bytes, templates.templates, shown);
}

} // namespace tarvelin
