/*
 * Reads box type templates from disk, one file or the whole set. loadJsdTemplates walks the type
 * range and passes each path that exists to readJsdTemplate, whose first refusal ends the walk and
 * is handed on unchanged.
 */
#include "jsd/jsdtemplates.h"

#include "base/basemessages.h"
#include "base/fileaccess.h"
#include "jsd/basecode.h"
#include "jsd/jsdmessages.h"
#include "jsd/listfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>

namespace tarvelin {

Result<QByteArray> readJsdTemplate(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Something at path that fails this test, such as a folder, is reported as no regular file;
    // nothing there gives the system's text for ENOENT.
    if (FileExists(path) != TrueValue)
        return templateUnreadable(shown, QFileInfo::exists(path) ? notRegularFileReason() : systemReason(ENOENT));
    QFile file(path);
    if (Done opened = openForReading(file); !opened)
        return templateUnopened(shown, opened.detail());
    // The limit is the largest qint64, so size is no ground for refusal here.
    Result<QByteArray> bytes = readAtMost(file, std::numeric_limits<qint64>::max());
    if (!bytes)
        return templateUnreadable(shown, bytes.detail());
    return bytes;
}

Result<JsdTemplates> loadJsdTemplates(const ProgramFolders &folders)
{
    JsdTemplates templates;
    for (int type = ListFirstType; type <= ListLastType; ++type) {
        const QString path = folders.find(jsdTemplateName(type));
        if (!QFileInfo::exists(path))
            continue;
        Result<QByteArray> read = readJsdTemplate(path);
        if (!read)
            return read.refusal();
        templates.insert(type, std::move(read.value()));
    }
    return templates;
}

} // namespace tarvelin
