#include "base/atomicfile.h"

#include "base/basemessages.h"
#include "base/pendingfile.h"

#include <QDir>
#include <QElapsedTimer>

#include <chrono>
#include <thread>
#include <vector>

namespace tarvelin {

namespace {

// Another Tarvelin holds its lock from its check to its rename, so a lock
// is waited for this long before the write is refused.
constexpr qint64 LockWaitMs = 5000;

} // namespace

Done replaceFiles(const QList<FileReplacement> &files, const std::function<Done()> &check)
{
    const bool several = files.size() > 1;
    std::vector<PendingFile> pending;
    pending.reserve(size_t(files.size()));
    const auto refused = [&](size_t i, const QString &why, const QStringList &notRestored = {}) -> Done {
        const Refusal one = writeRefusal(QDir::toNativeSeparators(files[qsizetype(i)].path), why);
        return several ? filesRefusal(one, notRestored) : one;
    };
    // Each folder is cleared of leftovers once; once the files are placed,
    // or put back, the program's names beside them go and each folder where
    // one was placed is made to last.
    const auto firstIn = [&pending](size_t i) {
        for (size_t j = 0; j < i; ++j)
            if (pending[j].sameFolder(pending[i]))
                return false;
        return true;
    };
    const auto finish = [&] {
        for (PendingFile &file : pending)
            file.dropBackup();
        for (size_t i = 0; i < pending.size(); ++i) {
            bool synced = false;
            for (size_t j = 0; j < i && !synced; ++j)
                synced = pending[j].placed() && pending[j].sameFolder(pending[i]);
            if (pending[i].placed() && !synced)
                pending[i].syncFolder();
        }
    };

    for (const FileReplacement &file : files) {
        const size_t i = pending.size();
        pending.emplace_back(file.path);
        if (const QString why = pending[i].examine(file.bytes.size()); !why.isEmpty())
            return refused(i, why);
        for (size_t j = 0; j < i; ++j)
            if (pending[j].sameFile(pending[i]))
                return refused(i, sameFileReason(QDir::toNativeSeparators(files[qsizetype(j)].path)));
    }
    for (size_t i = 0; i < pending.size(); ++i)
        if (firstIn(i))
            pending[i].removeLeftovers();
    for (size_t i = 0; i < pending.size(); ++i)
        if (const QString why = pending[i].writeNew(files[qsizetype(i)].bytes); !why.isEmpty())
            return refused(i, why);

    // All the old files or none: two writers that each held one and waited
    // for the other's would wait for ever.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        size_t busyAt = pending.size();
        for (size_t i = 0; i < pending.size() && busyAt == pending.size(); ++i) {
            bool busy = false;
            if (const QString why = pending[i].lock(busy); !why.isEmpty())
                return refused(i, why);
            if (busy)
                busyAt = i;
        }
        if (busyAt == pending.size())
            break;
        for (PendingFile &file : pending)
            file.unlock();
        if (waited.hasExpired(LockWaitMs))
            return refused(busyAt, writerBusyReason());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (check)
        if (const Done checked = check(); !checked)
            return several ? Done(filesRefusal(checked.refusal(), {})) : checked;

    // The last file needs no way back: once it is in place, all are.
    for (size_t i = 0; i + 1 < pending.size(); ++i)
        if (const QString why = pending[i].keepOld(); !why.isEmpty())
            return refused(i, why);
    for (size_t i = 0; i < pending.size(); ++i)
        if (const QString why = pending[i].place(); !why.isEmpty()) {
            QStringList notRestored;
            for (size_t j = i; j-- > 0;)
                if (const QString again = pending[j].restore(); !again.isEmpty())
                    notRestored << QDir::toNativeSeparators(files[qsizetype(j)].path) << again;
            finish();
            return refused(i, why, notRestored);
        }
    finish();
    return {};
}

Done replaceFile(const QString &path, const QByteArray &bytes) { return replaceFiles({{path, bytes}}); }

} // namespace tarvelin
