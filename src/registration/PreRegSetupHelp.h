#pragma once
// "Setup Help": the recommended way through the set-up dialog, shown beside it without blocking.

#include <QWidget>

class QTextBrowser;

class TPreRegHelp : public QWidget {
    Q_OBJECT
public:
    explicit TPreRegHelp(QWidget* parent = nullptr);
    QTextBrowser* RichEdit1 = nullptr;
};

extern TPreRegHelp* PreRegHelp;
TPreRegHelp* preRegHelp(QWidget* owner);
