/*
 * Turns a list of box types into a JSD file on disk: it loads the templates the list names, has
 * assembleJsd build the bytes in memory, and only then replaces the output.
 */
#include "jsd/jsdwriter.h"

#include "base/atomicfile.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdtemplates.h"

#include <QDir>

namespace tarvelin {

Result<qint64> writeJsdFileTo(const QString &programDir, const QList<int> &types, const QString &output)
{
    // The count goes first so an overlong list reads no template at all.
    if (Done fits = checkJsdCount(types.size()); !fits)
        return fits.refusal();

    const QDir dir(programDir);
    JsdTemplates templates;
    for (const int type : types) {
        // A type listed many times is read once, so all its records come from the same bytes.
        if (templates.contains(type))
            continue;
        Result<QByteArray> read = readJsdTemplate(dir.filePath(jsdTemplateName(type)));
        if (!read)
            return read.refusal();
        templates.insert(type, std::move(read.value()));
    }

    const Result<QByteArray> file = assembleJsd(types, templates);
    if (!file)
        return file.refusal();
    // Comes last, so a missing or short template refuses the build before the output is touched.
    if (Done written = replaceFile(output, file.value()); !written)
        return written.refusal();
    return qint64(file.value().size());
}

} // namespace tarvelin
