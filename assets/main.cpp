#include "assets/generate.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Regenerates the shipped pictures and template records into the folder
// given on the command line.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Uzycie: tarvelin-assets FOLDER\n");
        return 2;
    }
    const QString reason = tarvelin::assets::generateAssets(args.at(1));
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    return 0;
}
