#include "jsd/jsdwriter.h"

#include "base/atomicfile.h"
#include "base/fileaccess.h"
#include "jsd/basecode.h"
#include "jsd/jsdfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvelin {

namespace {

struct TemplateRead
{
    QByteArray bytes;
    QString error;
};

// Read-only on purpose: a missing template must not leave an empty file in
// its place.
TemplateRead readTemplate(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (FileExists(path) != TrueValue) {
        const QString why = QFileInfo::exists(path) ? QStringLiteral("to nie jest zwykly plik")
                                                    : QStringLiteral("brak pliku");
        return {{}, QStringLiteral("Nie mozna odczytac wzorca %1: %2.").arg(shown, why)};
    }
    QFile file(path);
    if (const QString why = openForReading(file); !why.isEmpty())
        return {{}, fileMessage(QStringLiteral("Nie mozna otworzyc wzorca"), shown, why)};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("Nie mozna odczytac wzorca %1: %2.").arg(shown, file.errorString())};
    return {bytes, {}};
}

} // namespace

JsdWritten writeJsdFileTo(const QString &programDir, const QStringList &entries, const QString &output)
{
    // The count goes first so an overlong list reads no template at all.
    if (QString error = jsdCountError(entries.size()); !error.isEmpty())
        return {0, error};

    const QDir dir(programDir);
    QList<int> types;
    types.reserve(entries.size());
    JsdTemplates templates;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const std::optional<int> type = jsdEntryType(entries[i]);
        if (!type)
            return {0, QStringLiteral("Wpis %1 listy (\"%2\") nie jest numerem typu.").arg(QString::number(i + 1), entries[i])};
        types << *type;
        if (templates.contains(*type))
            continue;
        TemplateRead read = readTemplate(dir.filePath(jsdTemplateName(*type)));
        if (!read.error.isEmpty())
            return {0, read.error};
        templates.insert(*type, read.bytes);
    }

    const JsdFile file = assembleJsd(types, templates);
    if (!file.error.isEmpty())
        return {0, file.error};
    if (QString error = replaceFile(output, file.bytes); !error.isEmpty())
        return {0, error};
    return {file.bytes.size(), {}};
}

} // namespace tarvelin
