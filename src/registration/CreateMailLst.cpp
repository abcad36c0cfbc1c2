/*
 * Copies competitors from the registry into the mailing list and takes them off again, in a modal
 * dialog with one grid per side. The grids show two queries sorted by last name, while the work is
 * done on the tables Shooters and MailLst of DataModule1, matched by TROVAnumber. After a change
 * the mailing query is therefore closed and opened again to bring its grid up to date. Execute
 * opens both queries before the dialog appears, and done closes them. One copying routine serves
 * the single and the copy-all button, and it moves the left grid on itself.
 */
#include "registration/CreateMailLst.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TMailLstCreate* MailLstCreate = nullptr;

TMailLstCreate* mailLstCreate(QWidget* owner)
{
    return ui::formInstance(MailLstCreate, owner);
}

namespace {

db::Table& shooters() { return *DataModule1->Shooters; }
// This is the same table object the address dialog reads its record from, so a findKey or first
// here also moves the record that dialog would stand on.
db::Table& mailList() { return *DataModule1->MailLst; }

QString numberOf(const db::DataSet& row)
{
    return row.fieldByName(QStringLiteral("TROVAnumber"))->asString();
}

QLabel* yellowPanel(const char* name, const char* caption)
{
    auto* panel = new QLabel(QString::fromLatin1(caption));
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the palette's Window colour set below.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
    panel->setPalette(palette);
    panel->setFixedHeight(24);
    return panel;
}

// One side: its panel over a grid of the names and a navigator.
QVBoxLayout* side(QLabel* panel, ui::DataGrid* grid, ui::DataNavigator* navigator, db::DataSource* source)
{
    grid->setReadOnly(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setColumns({{"LastName", "LastName", 70}, {"Suffix"}, {"FirstName", "FirstName", 70}, {"City", "City", 70},
                      {"State"}, {"TROVAnumber", {}, 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                      {"Address", {}, 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                      {"Zip", {}, 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                      {"Telephone", {}, 0, Qt::AlignLeft | Qt::AlignVCenter, false},
                      {"HomeState", {}, 0, Qt::AlignLeft | Qt::AlignVCenter, false}});
    grid->setDataSource(source);
    navigator->setDataSource(source);
    auto* layout = new QVBoxLayout;
    layout->addWidget(panel);
    layout->addWidget(grid, 1);
    layout->addWidget(navigator);
    return layout;
}

} // namespace

TMailLstCreate::TMailLstCreate(QWidget* parent) : QDialog(parent)
{
    setObjectName("MailLstCreate");
    ui::setFixedDialog(*this, QStringLiteral("Create/Review Mail List"));
    setFixedSize(592, 423);

    ShooterQry = new db::Query(DataModule1->Database1, this);
    ShooterQry->setObjectName("ShooterQry");
    ShooterQry->setSql(QStringLiteral("select * from Shooters order by LastName;"));
    MailQry = new db::Query(DataModule1->Database1, this);
    MailQry->setObjectName("MailQry");
    MailQry->setSql(QStringLiteral("select * from MailingList order by LastName;"));
    ShooterSrc = new db::DataSource(ShooterQry, this);
    MailSrc = new db::DataSource(MailQry, this);

    Panel7 = yellowPanel("Panel7", "Competitors Database");
    Panel8 = yellowPanel("Panel8", "Mailing List");
    DBGrid1 = new ui::DataGrid;
    DBGrid1->setObjectName("DBGrid1");
    DBGrid2 = new ui::DataGrid;
    DBGrid2->setObjectName("DBGrid2");
    DBNavigator1 = new ui::DataNavigator;
    DBNavigator1->setObjectName("DBNavigator1");
    DBNavigator2 = new ui::DataNavigator;
    DBNavigator2->setObjectName("DBNavigator2");

    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    body->addLayout(side(Panel7, DBGrid1, DBNavigator1, ShooterSrc), 1);
    auto* strip = new QVBoxLayout;
    strip->addStretch();
    using Handler = void (TMailLstCreate::*)();
    const auto button = [this, strip](const char* name, const char* caption, Handler handler) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedWidth(40);
        // The handler is captured by value, since the click comes after this constructor's locals
        // are gone.
        connect(b, &QPushButton::clicked, this, [this, handler] { ui::RunCommand([this, handler] { (this->*handler)(); }); });
        strip->addWidget(b);
        return b;
    };
    Button2 = button("Button2", ">", &TMailLstCreate::Button2Click);
    Button3 = button("Button3", "<", &TMailLstCreate::Button3Click);
    Button4 = button("Button4", ">>", &TMailLstCreate::Button4Click);
    Button5 = button("Button5", "<<", &TMailLstCreate::Button5Click);
    strip->addStretch();
    body->addLayout(strip);
    body->addLayout(side(Panel8, DBGrid2, DBNavigator2, MailSrc), 1);
    top->addLayout(body, 1);
    Button1 = new QPushButton(QStringLiteral("Done"));
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addStretch();
    top->addLayout(bottom);
}

TMailLstCreate::~TMailLstCreate()
{
    // The grids let go of their sources while these still exist; sources and queries are children
    // of the dialog and go later, when the base destructor deletes its children.
    for (ui::DataGrid* grid : {DBGrid1, DBGrid2})
        grid->setDataSource(nullptr);
}

int TMailLstCreate::Execute()
{
    // Needed on each call, not just the first, because done leaves both queries closed.
    FormActivate();
    return ui::ShowModal(*this);
}

void TMailLstCreate::FormActivate()
{
    ShooterQry->close();
    ShooterQry->open();
    MailQry->close();
    MailQry->open();
    Panel7->setText(QStringLiteral("Competitor Database: %1").arg(shooters().recordCount()));
    showListCount();
}

void TMailLstCreate::FormClose()
{
    ShooterQry->close();
    MailQry->close();
}

// QDialog sends Escape and the close box through here as well, so the queries are closed however
// the dialog ends.
void TMailLstCreate::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// Counts the table and not MailQry, so it also works while MailQry is closed, as it is during ">>"
// and "<<".
void TMailLstCreate::showListCount()
{
    Panel8->setText(QStringLiteral("Mailing List: %1").arg(mailList().recordCount()));
}

// Looks the left grid's number up in both tables; findKey leaves the registry on the record whose
// fields are then copied. An empty left grid, a number not found in the registry and a number
// already listed all return true with nothing added, so a second press for one competitor makes no
// duplicate and only a refused post counts as a failure.
bool TMailLstCreate::addSelected(bool byButton, QString& failure)
{
    // The destructor runs on each way out, early returns included, and this step is what carries
    // the loop in Button4Click forward.
    struct MoveOn {
        db::Query* query;
        ~MoveOn() { query->next(); }
    } moveOn{ShooterQry};
    if (ShooterQry->eof() && ShooterQry->bof())
        return true;
    const QString number = numberOf(*ShooterQry);
    db::Table& registry = shooters();
    db::Table& list = mailList();
    registry.first();
    list.first();
    if (!registry.findKey({number}) || list.findKey({number}))
        return true;
    list.insert();
    try {
        // The registry's first nine fields are the list's, in the same order.
        for (int i = 0; i < 9; ++i)
            list.field(i)->setValue(registry.field(i)->value());
        // These two are set by name, so their positions in the two tables need not agree.
        for (const char* name : {"Suffix", "Country"})
            list.fieldByName(QString::fromLatin1(name))->setValue(registry.fieldByName(QString::fromLatin1(name))->value());
        list.post();
    } catch (const db::Error& error) {
        // Drops the unposted record, so that the next competitor's insert does not start on top of
        // it.
        list.cancel();
        failure = QString::fromStdString(error.what());
        return false;
    }
    // Only the single copy reloads the right grid; during ">>" MailQry is closed and is opened
    // once at the end.
    if (byButton) {
        // Kept as the fallback position if the new number does not turn up among the reloaded
        // rows.
        const db::Bookmark at = MailQry->bookmark();
        MailQry->close();
        MailQry->open();
        // The new entry stands where the list puts it by name.
        for (MailQry->first(); !MailQry->eof(); MailQry->next())
            if (numberOf(*MailQry) == number)
                break;
        if (MailQry->eof() && at.isValid() && MailQry->bookmarkValid(at))
            MailQry->gotoBookmark(at);
    }
    showListCount();
    return true;
}

void TMailLstCreate::Button2Click()
{
    QString failure;
    if (!addSelected(true, failure))
        ui::MessageDlg(failure, ui::mtError, ui::mbOK);
}

void TMailLstCreate::Button3Click()
{
    if (!MailQry->active() || MailQry->isEmpty())
        return;
    const db::Bookmark at = MailQry->bookmark();
    // Both positions are read before the query closes. With the third of five rows removed, record
    // 3 of the reloaded query is the former fourth.
    const int row = MailQry->recNo();
    const QString number = numberOf(*MailQry);
    db::Table& list = mailList();
    list.first();
    if (list.findKey({number}))
        list.remove();
    MailQry->close();
    MailQry->open();
    // The removed row's place goes to the row that followed it, or to the last.
    if (MailQry->bookmarkValid(at))
        MailQry->gotoBookmark(at);
    else
        MailQry->setRecNo(row);
    showListCount();
}

// Walks the left grid from its first row and tries each competitor in one transaction. A refused
// post is noted and the loop goes on, so one bad record does not hold back the others; the
// refusals are reported together at the end.
void TMailLstCreate::Button4Click()
{
    db::Table& registry = shooters();
    registry.first();
    ShooterQry->first();
    MailQry->close();
    QStringList failures;
    {
        // Declared before the transaction, so it is destroyed after it: MailQry opens again only
        // when the transaction is over, also when an exception leaves the block.
        struct Reopen {
            db::Query* query;
            ~Reopen() { query->open(); }
        } reopen{MailQry};
        db::Transaction transaction(DataModule1->Database1);
        const int count = registry.recordCount();
        // There is no next() here because addSelected makes that step. With three competitors, one
        // of them already listed, the loop runs three times and adds two.
        for (int i = 0; i < count && !ShooterQry->eof(); ++i) {
            // The name is put together before the call, as afterwards ShooterQry already stands on
            // the next competitor.
            const QString who = QStringLiteral("%1 %2 (%3)")
                                    .arg(ShooterQry->fieldByName(QStringLiteral("FirstName"))->asString(),
                                         ShooterQry->fieldByName(QStringLiteral("LastName"))->asString(), numberOf(*ShooterQry));
            QString failure;
            if (!addSelected(false, failure))
                failures << who + QStringLiteral(": ") + failure;
        }
        // Reached with refusals too, so the entries that did post are kept.
        transaction.commit();
    }
    showListCount();
    if (!failures.isEmpty())
        ui::MessageDlg(QStringLiteral("%1 competitors could not be added:\n").arg(failures.size()) + failures.join(QLatin1Char('\n')),
                       ui::mtWarning, ui::mbOK);
}

void TMailLstCreate::Button5Click()
{
    if (ui::MessageDlg(QStringLiteral("Remove every entry from the mailing list?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    MailQry->close();
    // Opens MailQry again when the function is left, even if emptying the table throws.
    struct Reopen {
        db::Query* query;
        ~Reopen() { query->open(); }
    } reopen{MailQry};
    mailList().emptyTable();
    showListCount();
}
