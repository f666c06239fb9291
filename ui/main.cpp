#include "core/pictureload.h"
#include "ui/tarvelin.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tarvelin::applyPictureMemoryLimit();
    tarvelin::Tarvelin window;
    window.show();
    return app.exec();
}
