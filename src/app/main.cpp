// The program's main block.
#include <QApplication>
#include <QMainWindow>

// Shows one empty window and returns the event loop's exit code.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Vendro");
    window.show();
    return app.exec();
}
