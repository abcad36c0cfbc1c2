/*
 * Builds the result windows from one table, members, whose rows differ in captions, queries, cell
 * colours and column set. Each window class's constructor passes its object name to layoutOf,
 * which turns the matching row into the ResultWindowLayout that the base class TResultWindow
 * receives. The two functions at the end start from the other side: they take a Kind such as "BB",
 * look up a maker function and return a new window of the matching class. A new window therefore
 * needs a row and a constructor with the same object name, and a maker entry if it is to be
 * reached by Kind.
 */
#include "results/windows/ResultWindows.h"

#include <QHash>

namespace {

using awards::Colourer;

// Selects the column set in layoutOf; the two non-sanctioned sets differ in the leading
// TROVAnumber column.
enum class Columns { Leaders, NSLeaders, NSShootoffs };

struct Member {
    // The key layoutOf searches by; it must equal the literal in the window's constructor letter
    // for letter, case included.
    const char* objectName;
    const char* caption;
    const char* title;
    const char* upper;
    const char* lower; // nullptr: one list
    Colourer colours;
    bool ties = false; // highlighted in maroon
    // The defaults of ties and columns let the rows of the sanctioned leaders stop after the
    // colours.
    Columns columns = Columns::Leaders;
};

// The family as the result views show it.
const Member members[] = {
    {"BBLeaders", "BB Leaders", "Big Bore Leaders", "BBLeaders", "BBLO", Colourer::Leaders},
    {"HSLeaders", "HS Leaders", "Half Scale Leaders", "HSLeaders", "HSLO", Colourer::HalfScale},
    {"FSLeaders", "FSLeaders", "Fifth Scale Leaders", "FSLeaders", "FSLO", Colourer::FifthScale},
    {"SBLeaders", "SB Leaders", "Small Bore Leaders", "SBLeaders", "SBLO", Colourer::Leaders},
    {"FPLeaders", "FP Leaders", "Field Pistol Leaders", "FPLeaders", "FPLO", Colourer::FieldPistol},
    {"APLeaders", "AP Leaders", "Air Pistol Leaders", "APLeaders", "APLO", Colourer::Leaders},
    {"NSLeaders", "Non-Sanctioned Match Leaders", "Non-Sanctioned Match Leaders", "NSLeaders", nullptr, Colourer::White,
     false, Columns::NSLeaders},
    {"BBShootoffs", "BB Shootoffs", "Big Bore Shootoffs", "BBShootOffs", "BBShoO", Colourer::Leaders, true},
    {"HSShootoffs", "HS Shootoffs", "Half Scale Shootoffs", "HSShootOffs", "HSShoO", Colourer::HalfScaleTies, true},
    {"SBShootoffs", "SB Shootoffs", "Small Bore Shootoffs", "SBShootOffs", "SBShoO", Colourer::Leaders, true},
    {"FPShootoffs", "FP Shootoffs", "Field Pistol Shootoffs", "FPShootOffs", "FPShoO", Colourer::Leaders, true},
    {"APShootoffs", "AP Shootoffs", "Air Pistol Shootoffs", "APShootOffs", "APShoO", Colourer::Leaders, true},
    {"NSsoffs", "NS Shootoffs", "Non-Sanctioned Event Shootoffs", "NSShOffs", nullptr, Colourer::Leaders, true,
     Columns::NSShootoffs},
};

// The non-sanctioned lists: the event's name (the card's Notes) as "Match", the firearm, the counts.
QList<ui::GridColumn> nonSanctionedColumns(bool withNumber)
{
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QList<ui::GridColumn> columns;
    // The number comes ahead of the shared columns, so every later column moves by one: Total is
    // the 9th column with it and the 8th without.
    if (withNumber)
        columns << ui::GridColumn("TROVAnumber", {}, 0, Qt::AlignLeft, false);
    columns << ui::GridColumn("Notes", "Match") << ui::GridColumn("Shooter", {}, 200)
            << ui::GridColumn("Pistol", "Firearm", 179) << ui::GridColumn("Chicken", "C", 74, right)
            << ui::GridColumn("Pig", "P", 74, right) << ui::GridColumn("Turkey", "T", 74, right)
            << ui::GridColumn("Ram", "R", 74, right) << ui::GridColumn("Total", {}, 74, right)
            << ui::GridColumn("Converted", "Conv", 74, right) << ui::GridColumn("ShootOff", "SO", 74, right);
    return columns;
}

// Scans the table for the row with this object name and copies it into a layout; what is not
// assigned here keeps the defaults of ResultWindowLayout, such as the lime title bar.
ResultWindowLayout layoutOf(const char* objectName)
{
    for (const Member& m : members) {
        if (qstrcmp(m.objectName, objectName) != 0)
            continue;
        ResultWindowLayout layout;
        layout.objectName = QString::fromLatin1(m.objectName);
        layout.caption = QString::fromLatin1(m.caption);
        layout.title = QString::fromLatin1(m.title);
        layout.upperList = QString::fromLatin1(m.upper);
        // An empty lower list is what makes a one-list window, so nullptr must become an empty
        // string here.
        layout.lowerList = m.lower ? QString::fromLatin1(m.lower) : QString();
        // Only the upper grid's colours are set: with lowerColours left empty, the out-of-state
        // grid takes the same ones.
        layout.upperColours = leadersCellColours(m.colours);
        if (m.ties)
            layout.highlight = QColor(128, 0, 0); // maroon
        // Only the non-sanctioned windows get their columns here; for the others layout.columns
        // stays empty. The teal title bar belongs to the tied scores alone, not to the
        // non-sanctioned leaders.
        if (m.columns != Columns::Leaders) {
            layout.columns = nonSanctionedColumns(m.columns == Columns::NSLeaders);
            if (m.columns == Columns::NSShootoffs) {
                layout.titleColour = QColor(0, 128, 128); // teal
                layout.titleTextColour = Qt::white;
            }
        }
        return layout;
    }
    // An unknown name raises no error: the window would get a layout with empty captions and
    // lists.
    return {};
}

// Gives each window class a plain function of one signature, so that different constructors fit in
// one table of Maker pointers. The window is made without a parent, so the caller has to take
// ownership.
template <class Window>
TResultWindow* make(const MatchSettings& match)
{
    return new Window(match);
}

using Maker = TResultWindow* (*)(const MatchSettings&);

TResultWindow* makeFor(const QHash<QString, Maker>& makers, const QString& kind, const MatchSettings& match)
{
    // For a Kind that is not in the table, value() returns a null pointer without adding an entry,
    // and the test below passes that on as nullptr. Keys are matched with their case: "bb" finds
    // nothing.
    const Maker maker = makers.value(kind);
    return maker ? maker(match) : nullptr;
}

} // namespace

TBBLeaders::TBBLeaders(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("BBLeaders"), match, parent)
{}

THSLeaders::THSLeaders(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("HSLeaders"), match, parent)
{}

TFSLeaders::TFSLeaders(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("FSLeaders"), match, parent)
{}

TSBLeaders::TSBLeaders(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("SBLeaders"), match, parent)
{}

TFPLeaders::TFPLeaders(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("FPLeaders"), match, parent)
{}

TAPLeaders::TAPLeaders(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("APLeaders"), match, parent)
{}

// Neither function below makes this window or TNSsoffs, since their tables hold sanctioned Kinds
// only; both are constructed directly.
TNSLeaders::TNSLeaders(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("NSLeaders"), match, parent)
{}

TBBShootoffs::TBBShootoffs(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("BBShootoffs"), match, parent)
{}

THSShootoffs::THSShootoffs(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("HSShootoffs"), match, parent)
{}

TSBShootoffs::TSBShootoffs(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("SBShootoffs"), match, parent)
{}

TFPShootoffs::TFPShootoffs(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("FPShootoffs"), match, parent)
{}

TAPShootoffs::TAPShootoffs(const MatchSettings& match, QWidget* parent)
    : TResultWindow(layoutOf("APShootoffs"), match, parent)
{}

TNSsoffs::TNSsoffs(const MatchSettings& match, QWidget* parent) : TResultWindow(layoutOf("NSsoffs"), match, parent) {}

TResultWindow* newLeadersWindow(const QString& kind, const MatchSettings& match)
{
    // The table is filled on the first call and shared by later ones.
    static const QHash<QString, Maker> makers{{"AP", make<TAPLeaders>}, {"FP", make<TFPLeaders>},
                                              {"FS", make<TFSLeaders>}, {"SB", make<TSBLeaders>},
                                              {"HS", make<THSLeaders>}, {"BB", make<TBBLeaders>}};
    return makeFor(makers, kind, match);
}

TResultWindow* newShootoffsWindow(const QString& kind, const MatchSettings& match)
{
    // Kept apart from the leaders' table because the same Kind leads to another class here, and
    // "FS" has no entry, so callers must be ready for nullptr.
    static const QHash<QString, Maker> makers{{"AP", make<TAPShootoffs>},
                                              {"FP", make<TFPShootoffs>},
                                              {"SB", make<TSBShootoffs>},
                                              {"HS", make<THSShootoffs>},
                                              {"BB", make<TBBShootoffs>}};
    return makeFor(makers, kind, match);
}
