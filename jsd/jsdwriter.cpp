#include "jsd/jsdwriter.h"

#include "base/atomicfile.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdtemplates.h"

#include <QDir>

namespace tarvelin {

namespace {

Result<QByteArray> assembled(const ProgramFolders &folders, const QList<int> &types)
{
    // The count goes first so an overlong list reads no template at all.
    if (Done fits = checkJsdCount(types.size()); !fits)
        return fits.refusal();

    JsdTemplates templates;
    for (const int type : types) {
        if (templates.contains(type))
            continue;
        Result<QByteArray> read = readJsdTemplate(folders.find(jsdTemplateName(type)));
        if (!read)
            return read.refusal();
        templates.insert(type, std::move(read.value()));
    }
    return assembleJsd(types, templates);
}

Result<qint64> written(const Result<QByteArray> &file, const QString &output)
{
    if (!file)
        return file.refusal();
    if (Done written = replaceFile(output, file.value()); !written)
        return written.refusal();
    return qint64(file.value().size());
}

} // namespace

Result<qint64> writeJsdFileTo(const ProgramFolders &folders, const QList<int> &types, const QString &output)
{
    return written(assembled(folders, types), output);
}

Result<qint64> buildJsdFile(const ProgramFolders &folders, const QList<int> &types)
{
    const Result<QByteArray> file = assembled(folders, types);
    // A folder that cannot be made is named by the write's own refusal.
    if (file)
        QDir().mkpath(folders.writable());
    return written(file, QDir(folders.writable()).filePath(QLatin1String(JsdOutputName)));
}

} // namespace tarvelin
