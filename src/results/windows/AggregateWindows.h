#pragma once
// The aggregate windows of Show > Aggregate (members of the result-window family, each with the
// columns and the colouring of its aggregate) and the Class Changes and Cast Bullets windows.

#include "results/AggregateViews.h"
#include "results/windows/ResultWindow.h"

#include <QWidget>

// The layout of an aggregate view's window: its lists, columns and cell colours.
ResultWindowLayout aggregateWindowLayout(const aggregates::AggregateView& view);
// The cell colours of an aggregate grid: the used scores lime, or every cell white, by the view's rule.
ui::CellAttributeHandler aggregateCellColours(aggregates::AggColouring colouring);

// An aggregate window: the result window with the layout of the view of its class.
class TAggregateWindow : public TResultWindow {
    Q_OBJECT
public:
    const aggregates::AggregateView& view() const { return *view_; }

protected:
    TAggregateWindow(const QString& className, const MatchSettings& match, QWidget* parent);

private:
    const aggregates::AggregateView* view_;
};

class TIMAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TIMAgg(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("TIMAgg"), match, parent)
    {}
};

class TAPStandAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TAPStandAgg(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("TAPStandAgg"), match, parent)
    {}
};

class TAP4Agg : public TAggregateWindow {
    Q_OBJECT
public:
    TAP4Agg(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("TAP4Agg"), match, parent)
    {}
};

class TAPAggs : public TAggregateWindow {
    Q_OBJECT
public:
    TAPAggs(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("TAPAggs"), match, parent)
    {}
};

class TFPAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TFPAgg(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("TFPAgg"), match, parent)
    {}
};

class TSBStandAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TSBStandAgg(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("TSBStandAgg"), match, parent)
    {}
};

class TSB4Agg : public TAggregateWindow {
    Q_OBJECT
public:
    TSB4Agg(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("TSB4Agg"), match, parent)
    {}
};

class TSBAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TSBAgg(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("TSBAgg"), match, parent)
    {}
};

class TBBStandAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TBBStandAgg(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("TBBStandAgg"), match, parent)
    {}
};

class TBB4Agg : public TAggregateWindow {
    Q_OBJECT
public:
    TBB4Agg(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("TBB4Agg"), match, parent)
    {}
};

class TBBAggs : public TAggregateWindow {
    Q_OBJECT
public:
    TBBAggs(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("TBBAggs"), match, parent)
    {}
};

class THSAgg : public TAggregateWindow {
    Q_OBJECT
public:
    THSAgg(const MatchSettings& match, QWidget* parent = nullptr)
        : TAggregateWindow(QStringLiteral("THSAgg"), match, parent)
    {}

protected:
    THSAgg(const QString& className, const MatchSettings& match, QWidget* parent)
        : TAggregateWindow(className, match, parent)
    {}
};

class TFSAgg : public THSAgg {
    Q_OBJECT
public:
    TFSAgg(const MatchSettings& match, QWidget* parent = nullptr) : THSAgg(QStringLiteral("TFSAgg"), match, parent) {}
};

// The window of a view, of the view's class.
TResultWindow* newAggregateWindow(const aggregates::AggregateView& view, const MatchSettings& match);

// Class Changes: the cards that moved a competitor's class, one read-only grid filling the window.
class TClassChanges : public QWidget {
    Q_OBJECT
public:
    explicit TClassChanges(const MatchSettings& match, QWidget* parent = nullptr);
    ui::DataGrid* DBGrid1 = nullptr;
    void FormCreate(QObject* Sender = nullptr);

protected:
    TClassChanges(const QString& name, const QString& caption, const QString& source, const MatchSettings& match,
                  QWidget* parent);

private:
    MatchSettings match_;
};

// Cast Bullets: the Class Changes window over the cast-bullet cards.
class TCastB : public TClassChanges {
    Q_OBJECT
public:
    explicit TCastB(const MatchSettings& match, QWidget* parent = nullptr);
};
