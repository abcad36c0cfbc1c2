#pragma once
// The list of one competitor's score cards: the competitor's stored name once, then each card's Kind,
// event, pistol, banks and total.

#include "results/reports/ReportCommon.h"

class TFindList : public reports::ResultForm {
    Q_OBJECT
public:
    explicit TFindList(QObject* parent = nullptr);

protected:
    void rowsChanged() override;

private:
    QString shooter_; // of the first card
};

extern TFindList* FindList;
