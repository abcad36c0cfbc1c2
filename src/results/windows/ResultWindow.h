#pragma once
// The result windows (leaders, tied scores, Find lists, aggregates): a title bar over the in-state (or
// all) list with its navigator and, in a State match, an "Out of State" part with the out-of-state list
// below it, a third of the window high. Both grids are read-only and fill the window's width. Each
// window of the family is this one frame with a layout of its own: captions, the data module's queries
// it shows, its columns and its cell colours.

#include "data/MatchSettings.h"
#include "platform/ui/DataGrid.h"
#include "results/ResultLists.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

struct ResultWindowLayout {
    QString objectName;                     // "BBLeaders"
    QString caption;                        // the window's caption: "BB Leaders"
    QString title;                          // the title bar: "Big Bore Leaders"
    QColor titleColour = QColor(0, 255, 0); // lime
    QColor titleTextColour = Qt::black;
    QString upperList;                  // the data module's query of the upper grid: "BBLeaders"
    QString lowerList;                  // of the out-of-state grid; empty: one list, never split
    QList<ui::GridColumn> columns;      // of both grids
    QList<ui::GridColumn> lowerColumns; // empty: those of the upper grid
    // FormCreate shows the "Converted" column 74 pixels wide above 40 rounds and hides it otherwise;
    // false: the columns are left as given.
    bool convertedColumn = true;
    ui::CellAttributeHandler upperColours; // empty: the grid's own colours
    ui::CellAttributeHandler lowerColours; // empty: those of the upper grid
    QColor highlight = QColor(0, 0, 128);  // the selected row: navy (maroon in the tied-score windows)
};

// The columns of the leaders, tied-score and Find lists (the hidden ones included, so that "Converted"
// is the 13th).
QList<ui::GridColumn> leadersColumns();
// The cell colours of a leaders list: every cell that is not selected takes its row's colours by the
// row's event (awards::eventColours), and Total is bold.
ui::CellAttributeHandler leadersCellColours(awards::Colourer colourer);

class TResultWindow : public QWidget {
    Q_OBJECT
public:
    // match: the open match's settings as the window is made (the converted score is shown above 40
    // rounds, the out-of-state part in a State match only).
    TResultWindow(const ResultWindowLayout& layout, const MatchSettings& match, QWidget* parent = nullptr);

    QLabel* Panel1 = nullptr;  // the title bar
    QWidget* Panel3 = nullptr; // the upper list and its navigator
    QWidget* Panel2 = nullptr; // holds DBNavigator1
    QWidget* Panel4 = nullptr; // the out-of-state part (nullptr in a one-list window)
    QLabel* Panel6 = nullptr;  // "Out of State"
    QWidget* Panel5 = nullptr; // holds DBNavigator2
    ui::DataGrid* ExDBGrid1 = nullptr;
    ui::DataGrid* ExDBGrid2 = nullptr; // nullptr in a one-list window
    ui::DataNavigator* DBNavigator1 = nullptr;
    ui::DataNavigator* DBNavigator2 = nullptr;

    const ResultWindowLayout& layout() const { return layout_; }
    // The title bar's text (the caption is the window title).
    QString title() const;
    void setTitle(const QString& title);

    // Handlers.
    void FormCreate(QObject* Sender = nullptr);
    void FormResize(QObject* Sender = nullptr);
    bool FormCloseQuery(QObject* Sender = nullptr);
    void DBNavigator1Click(QObject* Sender = nullptr);
    void DBNavigator2Click(QObject* Sender = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();

    ResultWindowLayout layout_;
    MatchSettings match_;
};
