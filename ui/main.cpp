#include "ui/tarvelin.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tarvelin::Tarvelin window;
    window.show();
    return app.exec();
}
