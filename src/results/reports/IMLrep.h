#pragma once
// The high lady, high senior and high junior lists of the Standings Report and the news: under each
// Kind, one line per winner of the award (every tied lady on a line of her own) with the event, class,
// printed name and score. One class serves the three; they differ in name and title only.

#include "results/reports/ReportCommon.h"

class THighListForm : public reports::ResultForm {
    Q_OBJECT
public:
    THighListForm(const QString& objectName, const QString& title, QObject* parent = nullptr);
    report::Element* QRLabel4 = nullptr; // the printed name
};

class TIMLrept : public THighListForm {
    Q_OBJECT
public:
    explicit TIMLrept(QObject* parent = nullptr)
        : THighListForm(QStringLiteral("IMLrept"), QStringLiteral("High Lady"), parent)
    {}
};

class TIMSrept : public THighListForm {
    Q_OBJECT
public:
    explicit TIMSrept(QObject* parent = nullptr)
        : THighListForm(QStringLiteral("IMSrept"), QStringLiteral("High Senior"), parent)
    {}
};

class TIMJrept : public THighListForm {
    Q_OBJECT
public:
    explicit TIMJrept(QObject* parent = nullptr)
        : THighListForm(QStringLiteral("IMJrept"), QStringLiteral("High Junior"), parent)
    {}
};
