#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace tarvelin {

// One file of a write in one step (replaceFiles), as the system at hand
// does each step of it: where the file goes, its new file beside it, the
// lock on its old file, the way back to the old file. Each step gives the
// reason it failed, in the user's words, or nothing. What is the program's
// beside the file goes with this, then the lock.
class PendingFile
{
public:
    explicit PendingFile(const QString &path);
    ~PendingFile();
    PendingFile(PendingFile &&) noexcept;
    PendingFile &operator=(PendingFile &&) noexcept;

    // Where the file goes (through symbolic links where the system has
    // them) and whether a file of `size` bytes may be written there.
    QString examine(qsizetype size);
    bool sameFile(const PendingFile &other) const;
    bool sameFolder(const PendingFile &other) const;
    // What killed writers left in the file's folder, removed.
    void removeLeftovers() const;
    // The new bytes in a file of their own beside the target, whole and on
    // the disk, with the old file's owner, permissions or attributes.
    QString writeNew(const QByteArray &bytes);
    // The old file locked against every other Tarvelin writing it, if there
    // is one; busy while another holds it.
    QString lock(bool &busy);
    void unlock();
    // A way back to the old file while later files are put in their places.
    QString keepOld();
    // The new file in the target's place, and the old one back in it.
    QString place();
    QString restore();
    bool placed() const;
    void dropBackup();
    // Makes the names in the file's folder last a power cut.
    void syncFolder() const;

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};

} // namespace tarvelin
