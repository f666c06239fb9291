/*
 * Builds a JSD file from a list of box types and writes it to disk. Both public functions have
 * assembled make all the bytes in memory, then written put them at the output path and give their
 * number. A refusal from the first step reaches the caller before the output is touched.
 */
#include "jsd/jsdwriter.h"

#include "base/atomicfile.h"
#include "base/basemessages.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdtemplates.h"

#include <QDir>

namespace tarvelin {

namespace {

Result<QByteArray> assembled(const ProgramFolders &folders, const QList<int> &types, const Progress &progress)
{
    // The count goes first so an overlong list reads no template at all.
    if (Done fits = checkJsdCount(types.size()); !fits)
        return fits.refusal();

    JsdTemplates templates;
    for (qsizetype i = 0; i < types.size(); ++i) {
        const int type = types[i];
        if (!goOn(progress, {i, types.size(), 0}))
            return Refusal{stoppedNote(), stoppedNote()};
        // A repeated type reuses the bytes already read: the list 7, 7, 12 asks progress three
        // times but reads two files. One copy is enough, as the position byte is set for each
        // entry during assembly.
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

Result<qint64> writeJsdFileTo(const ProgramFolders &folders, const QList<int> &types, const QString &output,
                              const Progress &progress)
{
    return written(assembled(folders, types, progress), output);
}

Result<qint64> buildJsdFile(const ProgramFolders &folders, const QList<int> &types, const Progress &progress)
{
    // Assembled before the folder is made, so a refused or stopped build creates no folder.
    const Result<QByteArray> file = assembled(folders, types, progress);
    // A folder that cannot be made is named by the write's own refusal.
    if (file)
        QDir().mkpath(folders.writable());
    return written(file, QDir(folders.writable()).filePath(QLatin1String(JsdOutputName)));
}

} // namespace tarvelin
