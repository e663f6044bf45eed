/*
 * Shows the user guide in a window of its own whose browser follows links itself: local pages load
 * in place, and any other page goes to the desktop shell. Back and Forward are enabled only while
 * the browser has history in that direction, and the window title follows each page that loads.
 * ShowUserGuide first checks that the guide exists, then reuses the help window that is a direct
 * child of the parent's top window, or makes one.
 */
#include "app/HelpWindow.h"

#include "app/ShellOpenOrWarn.h"
#include "platform/ShellOpen.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

THelpWindow::THelpWindow(DesktopShell& shell, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_shell(shell)
    , m_browser(new QTextBrowser)
{
    setObjectName(QStringLiteral("frmHelp"));
    m_browser->setObjectName(QStringLiteral("tbHelp"));
    // Turned off so that every click reaches FollowLink, which decides where the link opens.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &THelpWindow::FollowLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(m_browser->documentTitle()); });

    auto* back = new QPushButton(QStringLiteral("&Back"));
    back->setObjectName(QStringLiteral("btnBack"));
    back->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    auto* forward = new QPushButton(QStringLiteral("&Forward"));
    forward->setObjectName(QStringLiteral("btnForward"));
    forward->setEnabled(false);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    auto* inBrowser = new QPushButton(QStringLiteral("Open in &Browser"));
    inBrowser->setObjectName(QStringLiteral("btnOpenBrowser"));
    connect(inBrowser, &QPushButton::clicked, this, [this] { OpenOrWarn(m_shell, this, m_browser->source()); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    buttons->addWidget(inBrowser);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    resize(800, 600);

    m_browser->setSource(HelpFileUrl());
}

// Places in the guide open here; pages elsewhere open on the desktop.
void THelpWindow::FollowLink(const QUrl& url)
{
    // Resolved against the current page, so a relative link points beside that page rather than
    // nowhere.
    const QUrl target = m_browser->source().resolved(url);
    if (target.isLocalFile())
        m_browser->setSource(target);
    else
        OpenOrWarn(m_shell, this, target);
}

void ShowUserGuide(DesktopShell& shell, QWidget* parent)
{
    const QString guide = HelpFileUrl().toLocalFile();
    if (!QFileInfo::exists(guide)) {
        WarnCannotOpen(parent, guide);
        return;
    }
    QWidget* owner = parent->window();
    // Only a direct child counts, so each top window keeps a single help window, which is raised
    // again instead of being made twice.
    auto* help = owner->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new THelpWindow(shell, owner);
    help->show();
    help->raise();
    help->activateWindow();
}
