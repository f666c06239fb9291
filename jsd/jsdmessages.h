#pragma once

#include "base/refusal.h"

#include <QString>
#include <QtGlobal>

namespace tarvelin {

// Every sentence the JSD builder shows, in one place: the window, the
// command line and the tests read the same words. Each is one text to
// translate; names and typed text fill its places in one pass, so a "%1"
// in them stays.

// The list's count against the header's one byte.
Refusal tooManyEntries(qsizetype count);
// A template, by its name below the program directory or its whole path.
Refusal templateMissing(const QString &shownName);
Refusal templateTooShort(const QString &shownName, qsizetype size);
Refusal templateUnreadable(const QString &shownName, const QString &reason);
Refusal templateUnopened(const QString &shownName, const QString &reason);
Refusal recordsTooLong(qint64 body);

// "\"TEXT\" nie jest typem od 1 do 24.": a list file's line or a type given
// to --build.
QString notAJsdBoxType(const QString &text);
// The list file's.
Refusal listLineNotAJsdBoxType(const QString &shownName, qsizetype line, const QString &text);
Refusal listLineTooManyEntries(const QString &shownName, qsizetype line);
Refusal listTooBig(const QString &shownName, qint64 size);
Refusal listUnreadable(const QString &shownName, const QString &reason);

// Reading a JSD back: "Plik FILE: REASON."
Refusal jsdRefused(const QString &shownName, const QString &reason);
Refusal jsdTooBig(const QString &shownName, qint64 size);
Refusal jsdUnreadable(const QString &shownName, const QString &reason);
QString jsdTooShortReason(qsizetype size);
QString jsdNoSignatureReason();
QString jsdCountsDifferReason(int count, int repeated);
QString jsdCountTooBigReason(int count);
QString jsdBodyLengthReason(int body, qsizetype after);
QString jsdHeaderTailReason();
QString jsdNoTemplatesReason();
QString jsdBytesLeftReason(int count, qsizetype left);
QString jsdRecordUnmatchedReason(int record, int offset);
QString equalTemplatesNote(int type, const QString &others, int records, qsizetype first, int offset);

// The notes of a file action and the question before an empty build.
QString listSavedNote(const QString &fileName, qsizetype entries);
QString listLoadedNote(const QString &fileName, qsizetype entries);
QString jsdReadNote(const QString &fileName, qsizetype entries);
QString emptyBuildQuestion(const QString &shownOutput);
// "Dod" with no box type chosen (a frame not typed yet).
QString noTypeToAdd();

} // namespace tarvelin
