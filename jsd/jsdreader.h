#pragma once

#include "base/programfolders.h"
#include "base/refusal.h"
#include "jsd/jsdfile.h"
#include "jsd/jsdtemplates.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvelin {

struct JsdRecovered
{
    QList<int> types;  // the list the file was built from
    QStringList notes; // one a group of equal templates: the type taken, in how many records
};

// Splits a JSD file back into the box types it was built from. The header
// must be the one the builder writes (signature "J2SD", the entry count twice,
// the body length equal to what follows the header) and the body must split,
// record by record, into templates: a record is type T's when its bytes are
// T's template with byte 8 set to the record's position. Where several ways
// to split are possible the lowest type at each record is taken, so building
// the recovered list from the same templates gives the file's bytes. A
// refused file names the record that matches no template by its number
// (from 1) and its offset in the file.
Result<JsdRecovered> readJsd(const QByteArray &bytes, const JsdTemplates &templates, const QString &shownName);

// The file at path read against the templates in the folders' JSD/.
Result<JsdRecovered> readJsdFile(const QString &path, const ProgramFolders &folders);

} // namespace tarvelin
