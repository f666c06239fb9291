// The yardstick for Tarvelin's start-up: the least a Qt Widgets program
// does before its first paint, in a window of Tarvelin's size. With --text
// the window shows one line in the window's font, so the fonts are loaded
// as in any window that draws text.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(658, 475);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        window.setFont(QFont(QStringLiteral("Arial"), 8));
        (new QLabel(QStringLiteral("Total JSD =  0"), &window))->move(8, 8);
    }
    window.show();
    return app.exec();
}
