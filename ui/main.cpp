#include "core/pictureload.h"
#include "ui/buildcommand.h"
#include "ui/tarvelin.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = tarvelin::runBuildCommand(argc, argv))
        return *status;
    QApplication app(argc, argv);
    tarvelin::applyPictureMemoryLimit();
    tarvelin::Tarvelin window;
    window.show();
    return app.exec();
}
