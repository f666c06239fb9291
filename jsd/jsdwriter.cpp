#include "jsd/jsdwriter.h"

#include "base/atomicfile.h"
#include "base/basemessages.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdtemplates.h"

#include <QDir>

namespace tarvelin {

Result<qint64> writeJsdFileTo(const QString &programDir, const QList<int> &types, const QString &output,
                              const Progress &progress)
{
    // The count goes first so an overlong list reads no template at all.
    if (Done fits = checkJsdCount(types.size()); !fits)
        return fits.refusal();

    const QDir dir(programDir);
    JsdTemplates templates;
    for (qsizetype i = 0; i < types.size(); ++i) {
        const int type = types[i];
        if (!goOn(progress, {i, types.size(), 0}))
            return Refusal{stoppedNote(), stoppedNote()};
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
    if (Done written = replaceFile(output, file.value()); !written)
        return written.refusal();
    return qint64(file.value().size());
}

} // namespace tarvelin
