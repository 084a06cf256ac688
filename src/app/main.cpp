#include "app/MirrorWindow.h"
#include "sysinfo/InputWatch.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InputWatch::instance().install();
    MirrorWindow window;
    if (argc > 1)
        window.showPicture(QString::fromLocal8Bit(argv[1]));
    window.show();
    return app.exec();
}
