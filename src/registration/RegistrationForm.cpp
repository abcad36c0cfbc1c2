/*
 * Runs the window that lists registrations and starts the letters, labels and summary printed from
 * them. One query, borrowed from the data module, feeds the grid, the navigator and the reports,
 * so sorting or filtering it changes what is printed. Filter commands go through reopen() and then
 * filtered(), which records the caption and marks the panel; ShowAll1Click() undoes both. Letter
 * runs go through prepareLetters(), askLetterTexts() and the preview, in that order. done() leaves
 * the shared query closed and unfiltered for its next user.
 */
#include "registration/RegistrationForm.h"

#include "data/DateText.h"
#include "data/MatchData.h"
#include "data/RecordFilters.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "registration/ConfLetterSetup.h"
#include "registration/ConfLetters.h"
#include "registration/MailListRep.h"
#include "registration/PreRegFilt2Form.h"
#include "registration/PreRegFiltForm.h"
#include "registration/RegMailRep.h"
#include "registration/RegSummaryRep.h"
#include "registration/work/FilterTexts.h"

#include <QDir>
#include <QFileInfo>

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using regfilters::shownText;

namespace {

const QString defaultOrder = QStringLiteral("select * from registered order by TROVAnumber");


// Returns nothing, which lets the void handlers show a message and leave with a single "return
// warn(...)".
void warn(const char* text)
{
    ui::MessageDlg(QString::fromLatin1(text), ui::mtWarning, ui::mbOK);
}

const char* const noDateMatch = "There is nothing in the database's date field that matches.";
const char* const nothingToPrint = "There are no registered competitors... nothing to print.";

} // namespace

// Reuses the one summary report, so data set and title are bound again before each preview.
void previewRegistrationSummary(db::DataSet& registrations, const QString& title)
{
    TRegSummary* summary = regSummary();
    summary->prepare(registrations, title);
    summary->previewModal();
}

// Builds menus, grid, navigator and status bar in code, then resets the shared query without
// opening it; Execute() opens it.
TRegistrations::TRegistrations(QWidget* parent) : QDialog(parent)
{
    setObjectName("Registrations");
    setWindowTitle("Registered Competitors");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // Closing only hides the window, so its members, SortText among them, survive until it is
    // shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    RegQry = DataModule1->RegQry;

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    top->setMenuBar(MainMenu1);
    using Handler = void (TRegistrations::*)();
    // Makes a menu entry whose handler runs inside ui::RunCommand. The handler is captured by
    // value because the action fires long after this helper has returned; the action is returned
    // for the sort entries, which checkSort() needs later.
    auto item = [this](QMenu* menu, const char* name, const char* caption, Handler handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, handler] { ui::RunCommand([this, handler] { (this->*handler)(); }); });
        return action;
    };
    QMenu* find = MainMenu1->addMenu("Find");
    find->setObjectName("Find1");
    item(find, "TROVAnumber1", "TROVA Number", &TRegistrations::TROVAnumber1Click);
    item(find, "Name1", "Name", &TRegistrations::Name1Click);
    item(find, "ShowAll1", "Show All", &TRegistrations::ShowAll1Click);
    QMenu* filter = MainMenu1->addMenu("Filter");
    filter->setObjectName("Filter1");
    item(filter, "Date1", "Date", &TRegistrations::Date1Click);
    item(filter, "StartDate1", "Start Date", &TRegistrations::StartDate1Click);
    item(filter, "WithBanquetTickets1", "With Banquet Tickets", &TRegistrations::WithBanquetTickets1Click);
    item(filter, "WithRaffleTickets1", "With Raffle Tickets", &TRegistrations::WithRaffleTickets1Click);
    item(filter, "Clear1", "Clear", &TRegistrations::Clear1Click);
    QMenu* sort = MainMenu1->addMenu("Sort");
    sort->setObjectName("Sort1");
    LastName1 = item(sort, "LastName1", "Last Name", &TRegistrations::LastName1Click);
    TROVANo1 = item(sort, "TROVANo1", "TROVA No.", &TRegistrations::TROVANo1Click);
    Date2 = item(sort, "Date2", "Date", &TRegistrations::Date2Click);
    // checkSort() relies on this: Qt ignores setChecked() on an action that is not checkable.
    for (QAction* a : {LastName1, TROVANo1, Date2})
        a->setCheckable(true);
    TROVANo1->setChecked(true);
    QMenu* print = MainMenu1->addMenu("Print");
    print->setObjectName("Print1");
    print->setToolTip("Print confirmation letters.");
    item(print, "OneLetter1", "One Confirmation Letter", &TRegistrations::OneLetter1Click);
    item(print, "AllLetters1", "All Confirmation Letters", &TRegistrations::AllLetters1Click);
    item(print, "AddressLabelsOnly1", "Address Labels Only", &TRegistrations::AddressLabelsOnly1Click);
    item(print, "RegistrationSummary1", "Registration Summary", &TRegistrations::RegistrationSummary1Click);

    auto* body = new QHBoxLayout;
    auto* left = new QWidget;
    left->setObjectName("Panel1");
    auto* leftLayout = new QVBoxLayout(left);
    BitBtn1 = new QPushButton("Done");
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setStatusTip("Close this form.");
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    leftLayout->addWidget(BitBtn1);
    leftLayout->addStretch();
    body->addWidget(left);

    auto* right = new QVBoxLayout;
    Panel3 = new QLabel;
    Panel3->setObjectName("Panel3");
    Panel3->setAutoFillBackground(true);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setFixedHeight(28);
    right->addWidget(Panel3);
    ExDBGrid1 = new ui::DataGrid;
    ExDBGrid1->setObjectName("ExDBGrid1");
    ExDBGrid1->setReadOnly(true);
    ExDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExDBGrid1->setStatusTip("Double Click on any entry to print the confirmation letter, right click for DELETE.");
    ExDBGrid1->setAlternateRowColor(ui::bgrColor(ui::AlternateRowColor));
    // A title is given only where it differs from the field name. checkSort() finds columns by
    // these field names, so they must match the ones it lists.
    ExDBGrid1->setColumns({{"TROVAnumber", "TROVA #"}, {"LastName", "Last Name"}, {"FirstName", "First Name"},
                           {"Address"}, {"City"}, {"State"}, {"Zip", "Postal Code"}, {"Country"}, {"Telephone"},
                           {"BQtickA", "BQ Adult"}, {"BQtickJ", "BQ Jr"}, {"Rtick", "Raffle"}, {"Amount"},
                           {"CheckNo", "Check #"}, {"Ccard"}, {"Processed"}});
    ExDBGrid1->setDateText(shortDateText); // the form the processed-date filters read
    ExDBGrid1->setDataSource(DataModule1->dataSource("RQSrc"));
    right->addWidget(ExDBGrid1, 1);
    DBNavigator1 = new ui::DataNavigator;
    DBNavigator1->setObjectName("DBNavigator1");
    DBNavigator1->setDataSource(DataModule1->dataSource("RQSrc"));
    right->addWidget(DBNavigator1);
    body->addLayout(right, 1);
    top->addLayout(body, 1);
    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName("StatusBar1");
    top->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    item(PopupMenu1, "Delete1", "Delete", &TRegistrations::Delete1Click);
    ExDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped through the viewport; mapping
    // it through the grid itself would be off by the header and frame.
    connect(ExDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ExDBGrid1->viewport()->mapToGlobal(at)); });
    connect(ExDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { OneLetter1Click(); });
    resize(1000, 600);

    OpenPictureDialog1.defaultExt = QStringLiteral("jpg");
    OpenPictureDialog1.filter = QStringLiteral("All (*.jpg;*.jpeg;*.bmp;*.png)|*.jpg;*.jpeg;*.bmp;*.png|JPEG Image File "
                                               "(*.jpg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|PNG Image File (*.png)|*.png");
    OpenPictureDialog1.filterIndex = 2;

    // On creation the list is unfiltered, by number.
    RegQry->close();
    RegQry->setFilter({});
    RegQry->setOnFilterRecord({});
    RegQry->setFiltered(false);
}

// The child widgets are destroyed only after this body has run, so they are first detached from
// the data module's source.
TRegistrations::~TRegistrations()
{
    ExDBGrid1->setDataSource(nullptr);
    DBNavigator1->setDataSource(nullptr);
}

// A QDialog does nothing with status tips by itself, so they are shown here. Returning true marks
// the event as handled and keeps it from going on to the parent window.
bool TRegistrations::event(QEvent* e)
{
    if (e->type() == QEvent::StatusTip) {
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QDialog::event(e);
}

// FormActivate() sets the query text, then ShowAll1Click() drops the filters and reopens it, so
// the window starts with the full list. Returns the modal result.
int TRegistrations::Execute()
{
    FormActivate();
    ShowAll1Click();
    setWindowState(windowState() | Qt::WindowMaximized);
    return ui::ShowModal(*this);
}

// Touches only the menu marks and the column titles; the caller sets the query's order.
void TRegistrations::checkSort(QAction* item)
{
    // The sort item in force is checked and its column's title is blue; the others' titles are plain.
    const std::pair<QAction*, const char*> sorts[] = {
        {LastName1, "LastName"}, {TROVANo1, "TROVAnumber"}, {Date2, "Processed"}};
    for (const auto& [action, field] : sorts) {
        action->setChecked(action == item);
        ExDBGrid1->setTitleColor(QLatin1String(field), action == item ? QColor(Qt::blue) : QColor());
    }
}

// Runs the query again with the remembered order, or by number when SortText is still empty. The
// filter properties are not touched here. The print commands also call this once their previews
// are closed.
void TRegistrations::FormActivate()
{
    RegQry->close();
    RegQry->setSql(SortText.isEmpty() ? defaultOrder : SortText);
    RegQry->open();
    checkSort(TROVANo1);
    showCount();
}

// The text is kept in SortText as well as given to the query, so that FormActivate() can use it
// again after a print run.
void TRegistrations::LastName1Click()
{
    SortText = QStringLiteral("select * from registered order by lastname");
    checkSort(LastName1);
    RegQry->close();
    RegQry->setSql(SortText);
    RegQry->open();
    showCount();
}

// Only stores the order and leaves the reopening, the mark and the count to FormActivate().
void TRegistrations::TROVANo1Click()
{
    SortText = QStringLiteral("select * from registered order by trovanumber");
    FormActivate();
}

void TRegistrations::Date2Click()
{
    RegQry->close();
    // Registrations processed on the same date are listed by last name.
    RegQry->setSql(QStringLiteral("select * from registered order by Processed ASC, LastName ASC"));
    RegQry->open();
    checkSort(Date2);
    showCount();
}

// Called for a row while the query is filtering. It reads FilterField and FilterValue at that
// moment, so both must be set before the query is opened. The comparison is with the text as
// shown, so a date is matched in its displayed form.
bool TRegistrations::FilterWildcard(db::DataSet& row) const
{
    return filterAccepts(FilterRule::Wildcard, FilterValue, shownText(row, FilterField));
}

// Lets a filter command find out whether something would match before it replaces the filter in
// force.
bool TRegistrations::anyRow(const std::function<bool(db::DataSet&)>& test)
{
    return regfilters::anyRow(*RegQry, test);
}

// Runs the change while the query is closed, so text, handler and switch are all in place before
// rows are read again. The change is called at once and not kept, so callers may capture their
// locals by reference.
void TRegistrations::reopen(const std::function<void()>& change)
{
    RegQry->close();
    change();
    RegQry->setFiltered(true);
    RegQry->open();
}

// Call it after reopen(). The caption ends up in the summary's title, where words such as "Ticket"
// and "Raffle" choose the columns. The panel text is more than display: AllLetters1Click()
// compares it with exactly "FILTERS ON" to decide whether the letters are filtered, so change both
// together.
void TRegistrations::filtered(const QString& caption)
{
    FilterCaption = caption;
    Panel3->setText(QStringLiteral("FILTERS ON"));
    QPalette palette = Panel3->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0xFF, 0xFF));
    Panel3->setPalette(palette);
}

void TRegistrations::TROVAnumber1Click()
{
    TPreRegFilter2* dialog = preRegFilter2(this);
    if (dialog->Execute(true, false) != ui::mrOk)
        return;
    const QString number = dialog->Edit1->text();
    reopen([&] {
        RegQry->setFilter({});
        FilterField = QStringLiteral("TROVAnumber");
        FilterValue = number;
        // Unlike the change around it, this handler outlives the function, so it captures the
        // window and reads the value from its members rather than from the local number.
        RegQry->setOnFilterRecord([this](db::DataSet& row) { return FilterWildcard(row); });
    });
    filtered(QStringLiteral("TROVA number"));
}

// Filters by exact last and first name. When no row matches, the full list is shown instead, with
// the cursor put back on the record highlighted before.
void TRegistrations::Name1Click()
{
    TPreRegFilter2* dialog = preRegFilter2(this);
    if (dialog->Execute(false, true) != ui::mrOk)
        return;
    const QString last = dialog->Edit2->text();
    const QString first = dialog->Edit3->text();
    // Exact, as the filter text compares.
    const bool found = anyRow([&](db::DataSet& row) { return regfilters::nameMatches(row, last, first); });
    if (!found) {
        // Must be read before ShowAll1Click(), which closes the query and loses the current row.
        // It stays empty when nothing was listed.
        const QString highlighted = RegQry->active() && !RegQry->isEmpty() ? shownText(*RegQry, "TROVAnumber") : QString();
        ShowAll1Click();
        for (RegQry->first(); !RegQry->eof(); RegQry->next())
            if (shownText(*RegQry, "TROVAnumber") == highlighted)
                break;
        // The highlighted number was not met, and the loop ran past the end; the cursor goes to
        // the first row rather than staying there.
        if (RegQry->eof())
            RegQry->first();
        return warn("That Name is not in the database.");
    }
    reopen([&] {
        RegQry->setFilter(regfilters::nameFilter(last, first));
    });
    filtered(QStringLiteral("Name"));
}

void TRegistrations::Date1Click()
{
    TPreRegFilter* dialog = preRegFilter(this);
    if (dialog->Execute(true, false, "You may use * as a wildcard in this box.") != ui::mrOk)
        return;
    const QString date = dialog->Edit1->text();
    // Tested before reopen(), so when no date matches the list and its filter stay as they were.
    if (!anyRow([&](db::DataSet& row) { return filterAccepts(FilterRule::Wildcard, date, shownText(row, "Processed")); }))
        return warn(noDateMatch);
    reopen([&] {
        RegQry->setFilter({});
        FilterField = QStringLiteral("Processed");
        FilterValue = date;
        RegQry->setOnFilterRecord([this](db::DataSet& row) { return FilterWildcard(row); });
    });
    filtered(QStringLiteral("Date"));
}

// Lists the registrations processed on the given day or later. Text that does not parse as a date,
// and a day with nothing on or after it, each end in a warning with the filter unchanged.
void TRegistrations::StartDate1Click()
{
    TPreRegFilter* dialog = preRegFilter(this);
    if (dialog->Execute(true, false, "No wildcards allowed for this date filter.") != ui::mrOk)
        return;
    const QDate date = parseDateText(dialog->Edit1->text());
    if (!date.isValid())
        return warn("That is not a date.");
    // Some registration on or after the day, or the filter would list none.
    if (!anyRow([&](db::DataSet& row) {
            const db::Field* f = row.fieldByName(QStringLiteral("Processed"));
            return !f->isNull() && f->asDate() >= date;
        }))
        return warn(noDateMatch);
    reopen([&] {
        // The day goes into the filter in ISO form, whatever form was typed: 5 March 2024 becomes
        // 2024-03-05.
        RegQry->setFilter(QStringLiteral("(Processed >= %1)").arg(db::quoted(date.toString(Qt::ISODate))));
        RegQry->setOnFilterRecord({});
    });
    filtered(QStringLiteral("Start Date"));
}

void TRegistrations::WithBanquetTickets1Click()
{
    // Either kind is enough: a registration with 0 adult and 2 junior tickets is listed.
    reopen([this] { RegQry->setFilter(QStringLiteral("BQtickA > 0 or BQtickJ > 0")); });
    filtered(QStringLiteral("Banquet Tickets"));
}

void TRegistrations::WithRaffleTickets1Click()
{
    reopen([this] { RegQry->setFilter(QStringLiteral("Rtick > 0")); });
    filtered(QStringLiteral("Raffle Tickets"));
}

// Drops filter text, handler and caption together and turns the panel yellow. showCount() has to
// come after setFiltered(false), since it writes nothing while the query is filtered and "FILTERS
// ON" would stay on the panel.
void TRegistrations::ShowAll1Click()
{
    RegQry->close();
    RegQry->setFilter({});
    RegQry->setOnFilterRecord({});
    RegQry->setFiltered(false);
    RegQry->open();
    FilterCaption.clear();
    showCount();
    QPalette palette = Panel3->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
    Panel3->setPalette(palette);
}

// Leaves the panel alone while a filter is on, so a new sort order does not overwrite "FILTERS
// ON". A closed query counts as 0.
void TRegistrations::showCount()
{
    if (!RegQry->filtered())
        Panel3->setText(QStringLiteral("not filtered -- Competitors: %1").arg(RegQry->active() ? RegQry->recordCount() : 0));
}

void TRegistrations::Clear1Click()
{
    ShowAll1Click();
}

void TRegistrations::RegistrationSummary1Click()
{
    // With the caption "Banquet Tickets" the title becomes "Reg Summary, Filtered for: Banquet
    // Tickets"; the report then leaves out the money columns, the raffle column and the totals.
    previewRegistrationSummary(*RegQry, FilterCaption.isEmpty() ? QStringLiteral("Registration Summary")
                                                                : QStringLiteral("Reg Summary, Filtered for: ") + FilterCaption);
    // Closing the preview gives the window the focus back: it is activated again.
    FormActivate();
}

// Deletes the highlighted registration through the Registered table, not through the list's query,
// and then offers to delete the same number from Shooters. Each deletion needs its own yes.
void TRegistrations::Delete1Click()
{
    if (!RegQry->active() || RegQry->isEmpty())
        return;
    // Copied before the query is closed, because the field has no current row afterwards; both
    // tables are searched by this number.
    const QString number = RegQry->fieldByName(QStringLiteral("TROVAnumber"))->asString();
    if (ui::MessageDlg(QStringLiteral("Really Delete the highlighted record?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    RegQry->close();
    // Its destructor reopens the list and renews the count on each of the returns below, including
    // a number that is not found and a "no" to the second question.
    struct Reopen {
        TRegistrations* list;
        ~Reopen()
        {
            list->RegQry->open();
            list->showCount();
        }
    } reopenAfter{this};
    db::Table& registered = *DataModule1->Registered;
    if (!registered.active())
        registered.open();
    if (!registered.findKey({number}))
        return;
    registered.remove();
    if (ui::MessageDlg(QStringLiteral("Do you want to remove from the Shooter DB as well?"), ui::mtConfirmation,
                       ui::mbYesNo) != ui::mrYes)
        return;
    db::Table& shooters = *DataModule1->Shooters;
    // Shooters is put back as it was found: opened here only if closed, and then closed again. An
    // already open table stays open.
    const bool wasOpen = shooters.active();
    if (!wasOpen)
        shooters.open();
    if (shooters.findKey({number}))
        shooters.remove();
    if (!wasOpen)
        shooters.close();
}

// Asks for the picture, remembers it, and gives the letter report the list's query text so that
// the letters follow the list's order. The caller still has to set the report's filter.
bool TRegistrations::prepareLetters()
{
    if (!RegQry->active() || RegQry->isEmpty()) {
        warn(nothingToPrint);
        return false;
    }
    const QString textsPath = letters::confTitlePath();
    const letters::LetterTexts texts = letters::readLetterTexts(textsPath);
    if (!texts.readable)
        letters::warnUnreadable(texts);
    // The fourth line of the texts holds the picture's path. It only preselects folder and file in
    // the dialog; when it is empty the dialog starts in the program folder.
    const QString named = texts.lines[3];
    ui::FileDialogOptions options = OpenPictureDialog1;
    if (named.isEmpty()) {
        options.initialDir = ui::programFolder();
    } else {
        const QFileInfo file(QDir::fromNativeSeparators(named));
        options.initialDir = file.absolutePath();
        options.fileName = file.fileName();
    }
    const QString chosen = ui::GetOpenFileName(options, this);
    // Cancelling the dialog leaves the path empty, and the run goes on with no picture path.
    PicturePath = chosen.isEmpty() ? QString() : QFileInfo(chosen).absoluteFilePath();
    const bool samePicture = !named.isEmpty() && QFileInfo(QDir::fromNativeSeparators(named)).absoluteFilePath() == PicturePath;
    // The path is saved only when a different picture was chosen, with the other three lines
    // written back unchanged. If the texts could not be read nothing is written, since that would
    // replace the file with lines that never came from it.
    if (!PicturePath.isEmpty() && !samePicture && texts.readable)
        letters::writeLetterTexts(textsPath, {texts.lines[0], texts.lines[1], texts.lines[2], QDir::toNativeSeparators(PicturePath)});
    TConfLettersRep* letters = confLettersRep();
    letters->PicturePath = PicturePath;
    // The report's query may still be open from an earlier run, so it is closed before its text is
    // replaced.
    letters->Reg->close();
    letters->Reg->setSql(RegQry->sql());
    return true;
}

// Copies the texts into the letter report, so it must run before previewLetters().
void TRegistrations::askLetterTexts()
{
    TLetterSetup* setup = letterSetup(this);
    setup->Execute();
    TConfLettersRep* letters = confLettersRep();
    letters->LetterTitle = setup->LetterTitle;
    letters->FooterText = setup->FooterText;
    letters->SignatureText = setup->SignatureText;
}

// Returns without a preview if the page setup is not accepted. Otherwise the labels read the
// list's own query, which moves its cursor, so the place is kept in a bookmark and restored if it
// is still valid.
void TRegistrations::previewAddressLabels()
{
    TRegMail* labels = regMail();
    if (!mailing::runLabelPageSetup(*labels))
        return;
    const db::Bookmark at = RegQry->bookmark();
    labels->prepare(*RegQry);
    labels->previewModal();
    if (RegQry->active() && RegQry->bookmarkValid(at))
        RegQry->gotoBookmark(at);
}

// Previews the letter for the highlighted registration, then one label whose address comes from
// Shooters.
void TRegistrations::OneLetter1Click()
{
    if (!prepareLetters())
        return;
    const QString number = RegQry->fieldByName(QStringLiteral("TROVAnumber"))->asString();
    // The same condition serves both queries: it picks the registration for the letter and the
    // shooter for the label.
    const QString oneNumber = QStringLiteral("TROVAnumber = ") + db::quoted(number);
    db::Query& reg = *confLettersRep()->Reg;
    reg.setOnFilterRecord({});
    reg.setFilter(oneNumber);
    reg.setFiltered(true);
    askLetterTexts();
    confLettersRep()->previewLetters();

    // The competitor's mailing label, from the registry.
    TMailList* label = mailList();
    label->CurrentMatchOnly = false;
    label->reportTitle = QStringLiteral("Mailing Label");
    if (!mailing::runLabelPageSetup(*label))
        return;
    db::Query& address = *label->AMail;
    address.close();
    address.setSql(QStringLiteral("Select * from Shooters order by LastName;"));
    address.setOnFilterRecord({});
    address.setFilter(oneNumber);
    address.setFiltered(true);
    // Removes the one-number filter when the function ends, also on the return below. The query
    // belongs to the label report, and a filter left behind would restrict its next use to this
    // competitor.
    struct ClearFilter {
        db::Query& query;
        ~ClearFilter()
        {
            query.close();
            query.setFilter({});
            query.setFiltered(false);
        }
    } clearAfter{address};
    address.open();
    // Exactly one address is accepted: with none, or with several, the user is told the number and
    // no label is previewed.
    if (address.recordCount() != 1) {
        ui::MessageDlg(QStringLiteral("Could not find the mailing address for %1.").arg(number), ui::mtWarning, ui::mbOK);
        return;
    }
    label->previewLabels();
    FormActivate();
}

// Previews letters for the listed registrations and then their labels. The letter report has its
// own query, so the window's filter is copied to it in parts: field and value, handler, and filter
// text.
void TRegistrations::AllLetters1Click()
{
    if (!prepareLetters())
        return;
    TConfLettersRep* letters = confLettersRep();
    db::Query& reg = *letters->Reg;
    if (Panel3->text() != QLatin1String("FILTERS ON")) {
        reg.setOnFilterRecord({});
        reg.setFilter({});
        reg.setFiltered(false);
    } else {
        if (RegQry->hasOnFilterRecord()) {
            // The report gets its own copies, and the handler below captures the report rather
            // than this window, so the letters do not depend on the window's members.
            letters->FilterField = FilterField;
            letters->FilterValue = FilterValue;
            reg.setOnFilterRecord([letters](db::DataSet& row) { return letters->FilterWildcard(row); });
        } else {
            reg.setOnFilterRecord({});
        }
        reg.setFilter(RegQry->filter());
        reg.setFiltered(true);
    }
    askLetterTexts();
    letters->previewLetters();
    previewAddressLabels();
    FormActivate();
}

// Needs no letter texts or picture, so it checks for an empty list itself instead of calling
// prepareLetters().
void TRegistrations::AddressLabelsOnly1Click()
{
    if (!RegQry->active() || RegQry->isEmpty())
        return warn(nothingToPrint);
    previewAddressLabels();
    FormActivate();
}

// The Done button comes here directly, and the window's close button does too, because QDialog
// rejects on close and reject() calls done(). Resetting the query here therefore covers both ways
// out. SortText is kept, so the next Execute() lists in the order last stored.
void TRegistrations::done(int result)
{
    RegQry->close();
    RegQry->setFilter({});
    RegQry->setOnFilterRecord({});
    RegQry->setFiltered(false);
    QDialog::done(result);
}
