#pragma once

#include "base/programfolders.h"
#include "base/refusal.h"
#include "jsd/jsdfile.h"

#include <QByteArray>
#include <QString>

namespace tarvelin {

// The template record at path, read whole. Read-only on purpose: a missing
// template must not leave an empty file in its place.
Result<QByteArray> readJsdTemplate(const QString &path);

// The templates of types 1 to 24 found in the folders' JSD/. A missing one
// is left out; one that is there but cannot be read refuses them all.
Result<JsdTemplates> loadJsdTemplates(const ProgramFolders &folders);

} // namespace tarvelin
