#include "jsd/jsdfile.h"

#include "base/textformat.h"

#include <QDir>

namespace tarvelin {

namespace {

QString shownName(int type) { return QDir::toNativeSeparators(jsdTemplateName(type)); }

} // namespace

QString jsdTemplateName(int type)
{
    return QStringLiteral("JSD/%1.JSD").arg(zeroPadded(type, 2));
}

std::optional<int> jsdEntryType(const QString &entry)
{
    bool ok = false;
    const int type = entry.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return type;
}

QString jsdCountError(qsizetype count)
{
    if (count <= JsdMaxEntries)
        return {};
    return QStringLiteral("Lista ma %1 wpisow, a plik JSD miesci najwyzej %2.").arg(count).arg(JsdMaxEntries);
}

JsdFile assembleJsd(const QList<int> &types, const JsdTemplates &templates)
{
    if (QString error = jsdCountError(types.size()); !error.isEmpty())
        return {{}, error};

    qint64 body = 0;
    for (const int type : types) {
        const auto found = templates.constFind(type);
        if (found == templates.cend())
            return {{}, QStringLiteral("Brak wzorca %1.").arg(shownName(type))};
        if (found->size() < JsdMinTemplate)
            return {{},
                    QStringLiteral("Wzorzec %1 ma %2 bajtow, a musi miec co najmniej %3.")
                        .arg(shownName(type))
                        .arg(found->size())
                        .arg(JsdMinTemplate)};
        body += found->size();
    }
    if (body > JsdMaxBody)
        return {{},
                QStringLiteral("Rekordy maja razem %1 bajtow, a plik JSD miesci najwyzej %2.")
                    .arg(body)
                    .arg(JsdMaxBody)};

    const char count = char(types.size());
    QByteArray bytes;
    bytes.reserve(JsdHeaderSize + body);
    bytes.append("J2SD", 4);
    bytes.append(count).append('\0').append(count).append('\0');
    bytes.append(char(body & 0xFF)).append(char(body >> 8));
    bytes.append('\2').append(5, '\0');
    for (qsizetype position = 0; position < types.size(); ++position) {
        const qsizetype start = bytes.size();
        bytes.append(templates.value(types[position]));
        bytes[start + JsdPositionOffset] = char(position);
    }
    return {bytes, {}};
}

} // namespace tarvelin
