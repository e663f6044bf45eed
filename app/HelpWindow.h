#pragma once

#include <QWidget>

class DesktopShell;
class QTextBrowser;

// The user guide in the program's own window, so help needs no web browser: the guide with its
// images, Back and Forward, and "Open in Browser" for those who want it there. Links to other
// pages go to the desktop.
class THelpWindow : public QWidget {
    Q_OBJECT

public:
    THelpWindow(DesktopShell& shell, QWidget* parent = nullptr);

private:
    void FollowLink(const QUrl& url);

    DesktopShell& m_shell;
    QTextBrowser* m_browser;
};

// Shows the guide beside the executable in the one help window of parent's window; warns
// "Cannot open <path> !" when the guide is missing.
void ShowUserGuide(DesktopShell& shell, QWidget* parent);
