// bare-window: an empty Qt main window, titled "Bare window". Starting it is the measure for starting Vantrell.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle("Windows");
    QMainWindow window;
    window.setWindowTitle("Bare window");
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
