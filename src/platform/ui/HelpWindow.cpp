/*
 * Puts a text browser and two buttons into one window and keeps them in step through signals. Back
 * walks the browser's own history, while Home reloads home_, which showPage sets. Each change of
 * source refreshes the caption, whether it came from a link, Back or Home.
 */
#include "platform/ui/HelpWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Help"));

    back_ = new QToolButton(this);
    back_->setObjectName(QStringLiteral("BackButton"));
    back_->setText(QStringLiteral("Back"));
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_->setEnabled(false);
    homeButton_ = new QToolButton(this);
    homeButton_->setObjectName(QStringLiteral("HomeButton"));
    homeButton_->setText(QStringLiteral("Home"));
    homeButton_->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    homeButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(homeButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(homeButton_, &QToolButton::clicked, this, &HelpWindow::goHome);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { updateCaption(); });
    resize(760, 640);
}

bool HelpWindow::showPage(const QString& path)
{
    // Checked before home_ or the browser is touched, so a failed call leaves page, history and
    // Home as they were.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    home_ = info.absoluteFilePath();
    // A new home page starts a new history: Back never leads from one help file into the other.
    browser_->setSource(QUrl::fromLocalFile(home_));
    browser_->clearHistory();
    back_->setEnabled(false);
    updateCaption();
    // Brings a minimized or hidden window back; raise and activateWindow then put one that was
    // already open in front.
    showNormal();
    raise();
    activateWindow();
    return true;
}

QString HelpWindow::currentPage() const
{
    // Only the path is returned: an anchor in the address is dropped, and a source that is no
    // local file gives an empty string.
    return browser_->source().toLocalFile();
}

void HelpWindow::goHome()
{
    // home_ is empty until the first successful showPage; Home then does nothing.
    if (!home_.isEmpty())
        browser_->setSource(QUrl::fromLocalFile(home_));
}

void HelpWindow::updateCaption()
{
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
}

HelpWindow* helpWindow()
{
    // The pointer turns null by itself when the window is deleted, so the next call makes a new
    // one. It does not own the window.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow;
    return window;
}

} // namespace ui
