#include "app/kvrmain.h"

#include <QApplication>
#include <QMainWindow>
#include <QLabel>

int kvrMain(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("KVR");
    QApplication::setOrganizationName("Marrowby");
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
        .arg(KVR_VERSION_MAJOR).arg(KVR_VERSION_MINOR).arg(KVR_VERSION_BUG));

    // Until the library window lands, start on a plain main window titled as the library.
    QMainWindow window;
    window.setObjectName("LibraryWindow");
    window.setWindowTitle("Stock Library");
    window.resize(900, 600);
    window.show();
    return qapp.exec();
}
