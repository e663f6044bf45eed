/*
 * Starts the program once the application object exists. It names the application and sets its
 * window icon, and it stops with exit code 1 after a message when the user store is missing.
 * Otherwise it picks the icon theme, asks about passes a crash cut short, opens the main window
 * maximized and runs the event loop.
 */
#include "app/Startup.h"

#include "app/RecoveryQuestion.h"
#include "app/untMain.h"
#include "platform/StateFiles.h"
#include "platform/UserStore.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

namespace {

// Where the desktop names no icon theme, the toolbar takes its pictures from Tango.
void ChooseIconTheme()
{
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(QStringLiteral("Tango"));
    else
        QIcon::setFallbackThemeName(QStringLiteral("Tango"));
}

// Adds each PNG resource size (16, 32, 48 and 256) to one icon, so each place that shows it can
// take the size that fits.
QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/quillmark-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int RunQuillmark(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Quillmark"));
    app.setWindowIcon(ProgramIcon());
    if (!UserStore().Exists()) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillmark"),
                        QStringLiteral("Quillmark is not installed properly, please reinstall !"), QMessageBox::Ok);
        box.exec();
        return 1;
    }
    ChooseIconTheme();
    AskAboutCutShortPasses(RecordFolder());
    TfrmMain window;
    window.showMaximized();
    return app.exec();
}
