/*
 * Lays out a JSD file in memory from box types and their template records, touching no disk.
 * assembleJsd first checks the entry count, each template and the total length, and only then
 * appends the header and the records.
 */
#include "jsd/jsdfile.h"

#include "base/textformat.h"
#include "jsd/jsdmessages.h"

#include <QDir>

namespace tarvelin {

namespace {

QString shownName(int type) { return QDir::toNativeSeparators(jsdTemplateName(type)); }

} // namespace

QString jsdTemplateName(int type)
{
    return QStringLiteral("JSD/%1.JSD").arg(zeroPadded(type, 2));
}

Done checkJsdCount(qsizetype count)
{
    if (count > JsdMaxEntries)
        return tooManyEntries(count);
    return {};
}

Result<QByteArray> assembleJsd(const QList<int> &types, const JsdTemplates &templates)
{
    if (Done fits = checkJsdCount(types.size()); !fits)
        return fits.refusal();

    // Summed in 64 bits, so large templates reach the limit check below with their true total.
    qint64 body = 0;
    for (const int type : types) {
        const auto found = templates.constFind(type);
        if (found == templates.cend())
            return templateMissing(shownName(type));
        if (found->size() < JsdMinTemplate)
            return templateTooShort(shownName(type), found->size());
        body += found->size();
    }
    if (body > JsdMaxBody)
        return recordsTooLong(body);

    const char count = char(types.size());
    QByteArray bytes;
    bytes.reserve(JsdHeaderSize + body);
    bytes.append("J2SD", 4);
    bytes.append(count).append('\0').append(count).append('\0');
    // Low byte first: a body of 700 bytes is written as 188, 2, since 2 * 256 + 188 = 700. The
    // limit above keeps the high byte at 127 or less.
    bytes.append(char(body & 0xFF)).append(char(body >> 8));
    bytes.append('\2').append(5, '\0');
    for (qsizetype position = 0; position < types.size(); ++position) {
        const qsizetype start = bytes.size();
        bytes.append(templates.value(types[position]));
        // The position goes into the copy just appended, so a type listed twice leaves its
        // template as it was. The minimum size checked above keeps this byte inside the record.
        bytes[start + JsdPositionOffset] = char(position);
    }
    return bytes;
}

} // namespace tarvelin
