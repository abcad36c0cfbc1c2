#pragma once
// The second of the two recap dialogs of a small screen: the match director.
#include "results/windows/MatRecapDlg.h"

class TRecapDialog3 : public TRecapDialogBase {
    Q_OBJECT
public:
    explicit TRecapDialog3(QWidget* parent = nullptr);
};

extern TRecapDialog3* RecapDialog3;
