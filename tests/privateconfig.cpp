// Linked into every test: the process keeps its settings (the remembered
// folders, Qt's own) in a configuration folder of its own, made before main
// and removed at exit. Test runs side by side, and the user's own settings,
// never meet; a child copy of a test gets a folder of its own in turn, while
// the program a test starts shares the test's.

#include <QTemporaryDir>
#include <QtGlobal>

#ifdef _WIN32
#include <QDir>
#include <QStandardPaths>
#endif

namespace {

#ifdef _WIN32
// Windows takes Qt's configuration folder from the user's profile, never
// from the environment: Qt's test mode gives the tests one beside the
// user's, cleared when a test starts and when it ends, so no run finds
// what an earlier one remembered. The remembered folders and openings,
// which every suite that opens a file writes, follow XDG_CONFIG_HOME there
// too, so the suites run side by side never share them.
struct PrivateConfiguration
{
    QTemporaryDir folder;
    PrivateConfiguration()
    {
        QStandardPaths::setTestModeEnabled(true);
        clear();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    }
    ~PrivateConfiguration() { clear(); }
    static void clear()
    {
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tarvelin"))
            .removeRecursively();
    }
};
#else
struct PrivateConfiguration
{
    QTemporaryDir folder;
    PrivateConfiguration() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path())); }
};
#endif

const PrivateConfiguration configuration;

} // namespace
