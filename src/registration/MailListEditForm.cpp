/*
 * Shows the whole mailing list in a maximized window and lets one entry at a time be edited. The
 * grid reads a query of its own, while the edit goes through the MailLst table: the entry is found
 * there by TROVAnumber, put into edit mode, filled by the address dialog and posted here. The
 * query is then reopened and put back on its row. Execute opens the query and done closes it.
 */
#include "registration/MailListEditForm.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "registration/EditMaildlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TMailListEdit* MailListEdit = nullptr;

TMailListEdit* mailListEdit(QWidget* owner)
{
    return ui::formInstance(MailListEdit, owner);
}

namespace {

QWidget* colouredPanel(const char* name, const QColor& colour)
{
    auto* panel = new QWidget;
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    return panel;
}

} // namespace

TMailListEdit::TMailListEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName("MailListEdit");
    setWindowTitle(QStringLiteral("Mailing List"));
    // The flags are listed one by one, which leaves the window without a minimize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    AMailList = new db::Query(DataModule1->Database1, this);
    AMailList->setObjectName("AMailList");
    AMailList->setSql(QStringLiteral("Select * from MailingList order by LastName;"));
    AMailListSrc = new db::DataSource(AMailList, this);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    ExDBGrid1 = new ui::DataGrid;
    ExDBGrid1->setObjectName("ExDBGrid1");
    ExDBGrid1->setReadOnly(true);
    ExDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExDBGrid1->setRowHeight(17);
    ExDBGrid1->setFillWidth(true);
    ExDBGrid1->setAlternateRowColor(ui::bgrColor(ui::AlternateRowColor));
    ExDBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette highlight = ExDBGrid1->palette();
    highlight.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    highlight.setColor(QPalette::HighlightedText, Qt::white);
    ExDBGrid1->setPalette(highlight);
    ExDBGrid1->setColumns({{"LastName", "LastName", 90}, {"Suffix", "Suffix", 40}, {"FirstName", "FirstName", 90},
                           {"Address", "Address", 180}, {"City", "City", 90}, {"State", "State", 40},
                           {"Country", "Country", 90}, {"Zip", "Postal Code"}, {"Telephone", "Telephone", 90}});
    ExDBGrid1->setTitleColor(QStringLiteral("LastName"), Qt::red);
    ExDBGrid1->setDataSource(AMailListSrc);
    top->addWidget(ExDBGrid1, 1);

    QWidget* strip = colouredPanel("Panel2", QColor(0x80, 0x00, 0x00));
    auto* stripLayout = new QHBoxLayout(strip);
    DBNavigator1 = new ui::DataNavigator;
    DBNavigator1->setObjectName("DBNavigator1");
    DBNavigator1->setDataSource(AMailListSrc);
    // Repaints the grid's rows after each navigator click.
    connect(DBNavigator1, &ui::DataNavigator::clicked, ExDBGrid1, [this] { ExDBGrid1->viewport()->update(); });
    Button2 = new QPushButton(QStringLiteral("Edit Record"));
    Button2->setObjectName("Button2");
    connect(Button2, &QPushButton::clicked, this, [this] { ui::RunCommand([this] { Button2Click(); }); });
    stripLayout->addWidget(DBNavigator1);
    stripLayout->addWidget(Button2);
    stripLayout->addStretch();
    top->addWidget(strip);

    Panel1 = colouredPanel("Panel1", QColor(0x00, 0x00, 0xFF));
    Panel1->setFixedHeight(41);
    // Panel1 has no layout, so the button is placed by hand and FormResize keeps it centred.
    Button1 = new QPushButton(QStringLiteral("Done"), Panel1);
    Button1->setObjectName("Button1");
    Button1->setGeometry(0, 8, 75, 25);
    connect(Button1, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    top->addWidget(Panel1);
    resize(900, 600);
    FormResize();
}

TMailListEdit::~TMailListEdit()
{
    // Detached while the source still exists; the source is a child of the dialog and is deleted
    // later, by the base destructor.
    ExDBGrid1->setDataSource(nullptr);
}

int TMailListEdit::Execute()
{
    FormActivate();
    setWindowState(windowState() | Qt::WindowMaximized);
    return ui::ShowModal(*this);
}

void TMailListEdit::FormActivate()
{
    // Closing first makes the open run the select again, so each showing starts from fresh rows.
    AMailList->close();
    AMailList->open();
}

void TMailListEdit::FormClose()
{
    AMailList->close();
}

// Escape and the close box arrive here too, so the query does not stay open behind a hidden
// dialog.
void TMailListEdit::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TMailListEdit::FormResize()
{
    // Only the horizontal place changes. On a panel 900 wide the 75 wide button goes to 450 - 37 =
    // 413.
    Button1->move(Panel1->width() / 2 - Button1->width() / 2, Button1->y());
}

void TMailListEdit::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

// Does nothing when the list is empty or the entry is no longer in MailLst.
void TMailListEdit::Button2Click()
{
    if (!AMailList->active() || AMailList->isEmpty())
        return;
    db::Table& list = *DataModule1->MailLst;
    const QString number = AMailList->fieldByName(QStringLiteral("TROVAnumber"))->asString();
    list.first();
    if (!list.findKey({number}))
        return;
    // Must come before the dialog, whose OK writes the boxes straight into this record.
    list.edit();
    if (editMailListDlg(this)->Execute() != ui::mrOk) {
        list.cancel();
        return;
    }
    // The position is taken before the query closes. The dialog cannot change the last name, so
    // the edit does not move the entry in the sort order and the record number is a fair
    // substitute for a lost bookmark.
    const db::Bookmark at = AMailList->bookmark();
    const int row = AMailList->recNo();
    try {
        list.post();
    } catch (...) {
        // Takes the table out of edit mode before the error goes on to the caller; the query has
        // not been touched yet, so the grid keeps its row.
        list.cancel();
        throw;
    }
    AMailList->close();
    AMailList->open();
    if (AMailList->bookmarkValid(at))
        AMailList->gotoBookmark(at);
    else
        AMailList->setRecNo(row);
}
