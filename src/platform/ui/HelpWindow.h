#pragma once
// The help viewer: one window that shows the program's HTML help pages, with Back and Home. Links between
// the pages and to anchors inside them are followed in the window; web links open in the browser.

#include <QString>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page as the window's home page and brings the window up. False, and nothing changes, when
    // the file cannot be read.
    bool showPage(const QString& path);
    // The page that Home goes back to.
    QString homePage() const { return home_; }
    // The file shown now.
    QString currentPage() const;
    void goHome();

    QTextBrowser* browser() const { return browser_; }

private:
    void updateCaption();

    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* homeButton_ = nullptr;
    QString home_;
};

// The program's one help window, created on first use (top level, kept hidden between uses).
HelpWindow* helpWindow();

} // namespace ui
