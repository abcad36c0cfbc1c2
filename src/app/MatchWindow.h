#pragma once
// What the six standings windows share: a header panel over a page control with one tab per event,
// each tab holding the grid of the event's list and, in a State match, an out-of-state part with the
// grid of its twin below it; a navigator under each grid. Each window class is this frame with its own
// layout row: captions, tabs and the data sources they show.

#include "data/MatchSettings.h"

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;
class QTabWidget;

namespace db {
class DataSource;
}
namespace ui {
class DataGrid;
class DataNavigator;
} // namespace ui

struct StandingsTab {
    QString caption;
    QString source;           // data source of the in-state (or all-cards) list
    QString outOfStateSource; // of the out-of-state twin; empty for none
    bool alwaysHidden = false;
};

struct StandingsLayout {
    QString objectName;   // "BBMatch"
    QString caption;      // "Big Bore Match"
    QString header;       // the header panel's caption before any tab is chosen
    QString headerPrefix; // "Big Bore - "
    QList<StandingsTab> tabs;
    bool nonSanctioned = false; // one grid per tab, the firearm columns, tabs named by NSNames
};

class TMatchWindow : public QWidget {
    Q_OBJECT
public:
    ~TMatchWindow() override;

    QPushButton* Panel1 = nullptr;     // the header panel
    QTabWidget* PageControl1 = nullptr;

    const StandingsLayout& layout() const { return layout_; }
    // The grid and navigator of a tab (outOfState: of its out-of-state part; nullptr for none).
    ui::DataGrid* grid(int tab, bool outOfState = false) const;
    ui::DataNavigator* navigator(int tab, bool outOfState = false) const;
    QWidget* outOfStatePart(int tab) const;
    QList<ui::DataGrid*> grids() const;
    int tabIndex(const QString& caption) const; // -1 when absent

    // Handlers.
    void FormCreate(QObject* Sender = nullptr);
    virtual void FormActivate(QObject* Sender = nullptr);
    void FormResize(QObject* Sender = nullptr);
    bool FormCloseQuery(QObject* Sender = nullptr);
    void PageControl1Change(QObject* Sender = nullptr);
    void Panel1Click(QObject* Sender = nullptr);
    // A navigator of the window was clicked: its grid is drawn again.
    void NavigatorClick(ui::DataNavigator* navigator);

protected:
    // match: the open match as the window is made: the converted score is shown above 40 rounds, the
    // out-of-state parts in a State match only, the non-sanctioned tabs under the club's names. A change
    // of any of them makes the window anew.
    TMatchWindow(const StandingsLayout& layout, const OpenMatch& match, QWidget* parent = nullptr);
    // Activates the next (or previous) visible tab after the current one, wrapping around.
    void selectNextVisibleTab(bool forward);
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct TabWidgets {
        ui::DataGrid* grid = nullptr;
        ui::DataNavigator* navigator = nullptr;
        QWidget* outPart = nullptr;
        ui::DataGrid* outGrid = nullptr;
        ui::DataNavigator* outNavigator = nullptr;
    };
    void build();
    ui::DataGrid* makeGrid(QWidget* parent, const QString& source, int number);
    ui::DataNavigator* makeNavigator(QWidget* parent, ui::DataGrid* grid, int number);

    StandingsLayout layout_;
    OpenMatch match_;
    QList<TabWidgets> tabs_;
    bool activationBound_ = false;
};
