#include "jsd/jsdreader.h"

#include "base/fileaccess.h"
#include "jsd/jsdmessages.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>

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

Result<JsdRecovered> readJsd(const QByteArray &bytes, const JsdTemplates &templates, const QString &shownName)
{
    const auto refused = [&shownName](const QString &why) { return jsdRefused(shownName, why); };
    if (bytes.size() < JsdHeaderSize)
        return refused(jsdTooShortReason(bytes.size()));
    if (!bytes.startsWith("J2SD"))
        return refused(jsdNoSignatureReason());
    const int count = word(bytes, 4), repeated = word(bytes, 6);
    if (count != repeated)
        return refused(jsdCountsDifferReason(count, repeated));
    if (count > JsdMaxEntries)
        return refused(jsdCountTooBigReason(count));
    const int body = word(bytes, 8);
    if (body != bytes.size() - JsdHeaderSize)
        return refused(jsdBodyLengthReason(body, bytes.size() - JsdHeaderSize));
    // The rest of the header is fixed; another value would not rebuild.
    static const QByteArray tail("\x02\0\0\0\0\0", 6);
    if (bytes.mid(10, 6) != tail)
        return refused(jsdHeaderTailReason());

    QList<Template> usable;
    for (auto it = templates.cbegin(); it != templates.cend(); ++it)
        if (it.value().size() >= JsdMinTemplate)
            usable.append({it.key(), it.value()});
    std::sort(usable.begin(), usable.end(), [](const Template &a, const Template &b) { return a.type < b.type; });

    if (usable.isEmpty() && count > 0)
        return refused(jsdNoTemplatesReason());

    Splitter splitter(bytes, usable, count);
    if (!splitter.split()) {
        const int record = splitter.failedRecord(), offset = splitter.failedOffset();
        if (record == count)
            return refused(jsdBytesLeftReason(count, bytes.size() - offset));
        return refused(jsdRecordUnmatchedReason(record + 1, offset));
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
        recovered.notes << equalTemplatesNote(e.type, e.others, e.records, e.first + 1, splitter.offsets()[e.first]);
    return recovered;
}

Result<JsdRecovered> readJsdFile(const QString &path, const ProgramFolders &folders)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (Done opened = openForReading(file); !opened)
        return jsdUnreadable(shown, opened.detail());
    // Nothing bigger can be a JSD file; a huge file is refused unread.
    if (file.size() > JsdHeaderSize + JsdMaxBody)
        return jsdTooBig(shown, file.size());
    const Result<QByteArray> bytes = readAtMost(file, std::numeric_limits<qint64>::max());
    if (!bytes)
        return jsdUnreadable(shown, bytes.detail());
    const Result<JsdTemplates> templates = loadJsdTemplates(folders);
    if (!templates)
        return templates.refusal();
    return readJsd(bytes.value(), templates.value(), shown);
}

} // namespace tarvelin
