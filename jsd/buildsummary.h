#pragma once

#include <QString>
#include <QtGlobal>

namespace tarvelin {

// A count with its noun in the Polish form the number takes: 1 wpis,
// 2-4 wpisy (not 12-14), otherwise wpisow.
QString countedWord(qint64 count, const char *one, const char *few, const char *many);

QString entriesText(qint64 count);
QString bytesText(qint64 count);

// What a build says it did: "Zapisano TARVELIN.JSD: 3 wpisy, 262 bajty",
// then the folder it went to on a line of its own.
QString buildSummary(const QString &path, qint64 entries, qint64 bytes);

} // namespace tarvelin
