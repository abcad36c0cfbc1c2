#pragma once
// The aggregate windows of Show > Aggregate (members of the result-window family, each with the
// columns and the colouring of its aggregate) and the Class Changes and Cast Bullets windows.

#include "results/AggregateViews.h"
#include "results/ResultWindow.h"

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
    TAggregateWindow(const QString& className, int rounds, bool stateMatch, QWidget* parent);

private:
    const aggregates::AggregateView* view_;
};

class TIMAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TIMAgg(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("TIMAgg"), rounds, stateMatch, parent) {}
};

class TAPStandAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TAPStandAgg(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("TAPStandAgg"), rounds, stateMatch, parent) {}
};

class TAP4Agg : public TAggregateWindow {
    Q_OBJECT
public:
    TAP4Agg(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("TAP4Agg"), rounds, stateMatch, parent) {}
};

class TAPAggs : public TAggregateWindow {
    Q_OBJECT
public:
    TAPAggs(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("TAPAggs"), rounds, stateMatch, parent) {}
};

class TFPAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TFPAgg(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("TFPAgg"), rounds, stateMatch, parent) {}
};

class TSBStandAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TSBStandAgg(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("TSBStandAgg"), rounds, stateMatch, parent) {}
};

class TSB4Agg : public TAggregateWindow {
    Q_OBJECT
public:
    TSB4Agg(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("TSB4Agg"), rounds, stateMatch, parent) {}
};

class TSBAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TSBAgg(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("TSBAgg"), rounds, stateMatch, parent) {}
};

class TBBStandAgg : public TAggregateWindow {
    Q_OBJECT
public:
    TBBStandAgg(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("TBBStandAgg"), rounds, stateMatch, parent) {}
};

class TBB4Agg : public TAggregateWindow {
    Q_OBJECT
public:
    TBB4Agg(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("TBB4Agg"), rounds, stateMatch, parent) {}
};

class TBBAggs : public TAggregateWindow {
    Q_OBJECT
public:
    TBBAggs(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("TBBAggs"), rounds, stateMatch, parent) {}
};

class THSAgg : public TAggregateWindow {
    Q_OBJECT
public:
    THSAgg(int rounds, bool stateMatch, QWidget* parent = nullptr) : TAggregateWindow(QStringLiteral("THSAgg"), rounds, stateMatch, parent) {}

protected:
    THSAgg(const QString& className, int rounds, bool stateMatch, QWidget* parent)
        : TAggregateWindow(className, rounds, stateMatch, parent)
    {
    }
};

class TFSAgg : public THSAgg {
    Q_OBJECT
public:
    TFSAgg(int rounds, bool stateMatch, QWidget* parent = nullptr) : THSAgg(QStringLiteral("TFSAgg"), rounds, stateMatch, parent) {}
};

// The window of a view, of the view's class.
TResultWindow* newAggregateWindow(const aggregates::AggregateView& view, int rounds, bool stateMatch);

// Class Changes: the cards that moved a competitor's class, one read-only grid filling the window.
class TClassChanges : public QWidget {
    Q_OBJECT
public:
    explicit TClassChanges(int rounds, QWidget* parent = nullptr);
    ui::DataGrid* DBGrid1 = nullptr;
    void FormCreate(QObject* Sender = nullptr);

protected:
    TClassChanges(const QString& name, const QString& caption, const QString& source, int rounds, QWidget* parent);

private:
    int rounds_;
};

// Cast Bullets: the Class Changes window over the cast-bullet cards.
class TCastB : public TClassChanges {
    Q_OBJECT
public:
    explicit TCastB(int rounds, QWidget* parent = nullptr);
};
