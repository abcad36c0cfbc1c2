#pragma once
// The first of the two recap dialogs of a small screen: the club, the date and the fees.
#include "results/windows/MatRecapDlg.h"

class TRecapDialog2 : public TRecapDialogBase {
    Q_OBJECT
public:
    explicit TRecapDialog2(QWidget* parent = nullptr);
};

extern TRecapDialog2* RecapDialog2;
