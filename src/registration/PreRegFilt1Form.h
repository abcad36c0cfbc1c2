#pragma once
// "PreRegFilter1": two association numbers, for the slot book's two-number filter.

#include "registration/PreRegFiltForm.h"

class TPreRegFilter1 : public TPreRegFilter {
    Q_OBJECT
public:
    explicit TPreRegFilter1(QWidget* parent = nullptr);
    void FormActivate() override;
    void Edit1Exit() override;
    void Edit2Exit() override;
};

extern TPreRegFilter1* PreRegFilter1;
TPreRegFilter1* preRegFilter1(QWidget* owner);
