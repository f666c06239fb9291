#include "cli/arguments.h"

#include "base/textformat.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

namespace tarvelin {

QString unusableArgument(int argc, char **argv)
{
#ifdef _WIN32
    // The arguments come as UTF-16, each the name it is.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#else
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (QFile::encodeName(QFile::decodeName(bytes)) != bytes)
            //: %1 the name as a file manager shows it, each byte that is not UTF-8 in hex
            return QCoreApplication::translate("Arguments",
                                               "Nazwa spoza UTF-8, ktorej nie mozna otworzyc ani zapisac: %1.")
                .arg(shownBytes(bytes));
    }
#endif
    return {};
}

} // namespace tarvelin
