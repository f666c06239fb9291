// The yardstick for Tarvelin's start-up: the least a Qt Widgets program
// does before its first paint, in a window of Tarvelin's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(658, 475);
    window.show();
    return app.exec();
}
