// Linked into every test: the process keeps its settings (the remembered
// folders, Qt's own) in a configuration folder of its own, made before main
// and removed at exit. Test runs side by side, and the user's own settings,
// never meet; a child copy of a test gets a folder of its own in turn, while
// the program a test starts shares the test's.

#include <QTemporaryDir>
#include <QtGlobal>

namespace {

struct PrivateConfiguration
{
    QTemporaryDir folder;
    PrivateConfiguration() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path())); }
};

const PrivateConfiguration configuration;

} // namespace
