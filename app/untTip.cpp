/*
 * A fixed-size welcome dialog with a header, two lines of text, three buttons and a start-up
 * checkbox. The buttons open the user guide or the online video tutorial through the shared
 * DesktopShell, or accept the dialog. The checkbox rewrites a "1"/"0" string that the caller reads
 * back through ShowTips after exec. Each time the dialog is shown, it centres itself on its
 * screen.
 */
#include "app/untTip.h"

#include "app/HelpWindow.h"
#include "app/ShellOpenOrWarn.h"
#include "platform/WebPages.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QFrame* MakeHeader(QWidget* parent)
{
    auto* header = new QFrame(parent);
    header->setObjectName(QStringLiteral("pnlHeader"));
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    // The header is painted in the palette's Base colour, while the rest of the dialog keeps
    // Window.
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    header->setPalette(palette);

    auto* icon = new QLabel(header);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(QIcon(QStringLiteral(":/quillmark-48.png")).pixmap(48, 48));

    auto* title = new QLabel(QStringLiteral("Getting Started"), header);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // The title is bold and 1.8 times its default point size.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    title->setFont(titleFont);

    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 12, 24, 12);
    layout->setSpacing(16);
    layout->addWidget(icon);
    // A stretch of 1 gives the title all the spare width beside the icon.
    layout->addWidget(title, 1);
    return header;
}

QFrame* MakeRule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

} // namespace

TfrmTip::TfrmTip(const QString& showTips, DesktopShell& shell, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_showTips(showTips)
{
    setObjectName(QStringLiteral("TfrmTip"));
    setWindowTitle(QStringLiteral("Quillmark"));

    auto* thanks = new QLabel(QStringLiteral("Thank you for using Quillmark."), this);
    thanks->setObjectName(QStringLiteral("lblThanks"));
    auto* help =
        new QLabel(QStringLiteral("Before you begin with Quillmark, here is some help."), this);
    help->setObjectName(QStringLiteral("lblHelp"));

    auto* btnManual = new QPushButton(QStringLiteral("&User Manual"), this);
    btnManual->setObjectName(QStringLiteral("btnManual"));
    // The shell is captured by reference, so it must outlive the dialog for as long as the buttons
    // can be clicked.
    connect(btnManual, &QPushButton::clicked, this, [this, &shell] { ShowUserGuide(shell, this); });

    auto* btnTutorial = new QPushButton(QStringLiteral("Online Video Tutorial"), this);
    btnTutorial->setObjectName(QStringLiteral("btnTutorial"));
    connect(btnTutorial, &QPushButton::clicked, this,
            [this, &shell] { OpenOrWarn(shell, this, WebPages::VideoTutorial()); });

    auto* btnClose = new QPushButton(QStringLiteral("&Continue with the program"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* chkShowTip = new QCheckBox(QStringLiteral("Show when program starts"), this);
    chkShowTip->setObjectName(QStringLiteral("chkShowTip"));
    // Only the exact string "1" ticks the box. Any other value, including an empty one, leaves it
    // unticked.
    chkShowTip->setChecked(showTips == u"1");
    // clicked fires only on user toggles, so m_showTips keeps the string it was given until the
    // user clicks.
    connect(chkShowTip, &QCheckBox::clicked, this, [this](bool checked) {
        m_showTips = checked ? QStringLiteral("1") : QStringLiteral("0");
    });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(btnManual);
    buttons->addWidget(btnTutorial);
    buttons->addWidget(btnClose);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 16);
    body->setSpacing(6);
    body->addWidget(thanks);
    body->addWidget(help);
    body->addSpacing(14);
    body->addLayout(buttons);
    body->addSpacing(10);
    body->addWidget(chkShowTip);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // SetFixedSize fixes the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(MakeHeader(this));
    layout->addWidget(MakeRule(this));
    layout->addLayout(body);

    btnClose->setFocus();
}

QString TfrmTip::ShowTips() const
{
    return m_showTips;
}

void TfrmTip::showEvent(QShowEvent* event)
{
    // The window is moved before the base class shows it. For example, a screen area centred at
    // (960, 520) and a 400x200 dialog, whose rect centre is (199, 99), give a top-left of (761,
    // 421).
    move(screen()->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
