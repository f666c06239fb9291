#pragma once

#include <QString>

namespace tarvelin {

// Where the program reads its pictures (IMAGES/) and template records (JSD/)
// and writes TARVELIN.JSD. Unpacked or built in the source tree, one folder
// beside the program holds all of them, as it does for a test. Installed,
// the user's own folder comes first, file by file, and the pictures and
// records installed with the program, which it never writes, after it.
class ProgramFolders
{
public:
    // One folder for everything; a folder's path stands for it as it is.
    ProgramFolders(const QString &folder) : ProgramFolders(folder, folder) {}
    ProgramFolders(const QString &user, const QString &shipped) : m_user(user), m_shipped(shipped) {}

    // The file at relative ("IMAGES/CELL.BMP"): the user's when there is one,
    // else the shipped one; named in the user's folder when neither is
    // there, which is where the user can put it.
    QString find(const QString &relative) const;
    // Where TARVELIN.JSD goes and the file dialogs start.
    const QString &writable() const { return m_user; }

    // The folders of a program in programDir: the folder beside it when it
    // holds IMAGES/ or JSD/; otherwise, where the program is installed with
    // ../share/tarvelin/, userDir before that; otherwise programDir, so that
    // what is missing is named beside the program.
    static ProgramFolders of(const QString &programDir, const QString &userDir);

private:
    QString m_user;
    QString m_shipped;
};

} // namespace tarvelin
