/*
 * Builds a dialog around a calendar whose own navigation bar is replaced by a title and two month
 * buttons. The buttons go through SetDate, which moves the selection and the visible page
 * together. Callers set a date, run the dialog and read GetDate once it is accepted. The form is
 * shared and Cancel does not restore the earlier date, so SetDate belongs before each showing.
 */
#include "platform/ui/BrDateForm.h"

#include "platform/ui/FormInstance.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TBrDateForm* BrDateForm = nullptr;

TBrDateForm* brDateForm(QWidget* owner)
{
    return ui::formInstance(BrDateForm, owner);
}

TBrDateForm::TBrDateForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("BrDateForm");
    setWindowTitle("Select a Date");
    auto* top = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    PrevMonth = new QPushButton("<");
    PrevMonth->setObjectName("PrevMonth");
    NextMonth = new QPushButton(">");
    NextMonth->setObjectName("NextMonth");
    Title = new QLabel;
    Title->setObjectName("Title");
    Title->setAlignment(Qt::AlignCenter);
    head->addWidget(PrevMonth);
    head->addWidget(Title, 1);
    head->addWidget(NextMonth);
    top->addLayout(head);

    Calendar = new QCalendarWidget;
    Calendar->setObjectName("Calendar");
    Calendar->setFirstDayOfWeek(Qt::Sunday);
    Calendar->setNavigationBarVisible(false);
    top->addWidget(Calendar);

    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton("&OK");
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("&Cancel");
    CancelBtn->setObjectName("CancelBtn");
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    top->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(PrevMonth, &QPushButton::clicked, this, [this] { PrevMonthClick(); });
    connect(NextMonth, &QPushButton::clicked, this, [this] { NextMonthClick(); });
    // Picking a day in another month must change the title too, not only the month buttons.
    connect(Calendar, &QCalendarWidget::selectionChanged, this, [this] { updateTitle(); });
    updateTitle();
}

void TBrDateForm::SetDate(const QDate& date)
{
    Calendar->setSelectedDate(date);
    Calendar->setCurrentPage(date.year(), date.month());
    updateTitle();
}

QDate TBrDateForm::GetDate() const
{
    return Calendar->selectedDate();
}

void TBrDateForm::PrevMonthClick()
{
    // From 31 March this selects the last day of February, and going forward again gives 28 or 29
    // March: the original day is not remembered.
    SetDate(GetDate().addMonths(-1));
}

void TBrDateForm::NextMonthClick()
{
    SetDate(GetDate().addMonths(1));
}

void TBrDateForm::updateTitle()
{
    // The month shown is that of the selected date, in the language of the default locale.
    Title->setText(QLocale().toString(GetDate(), QStringLiteral("MMMM, yyyy")));
}
