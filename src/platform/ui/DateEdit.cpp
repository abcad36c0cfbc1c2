/*
 * Shows a date as editable text with a popup month calendar. The text is the only store of the
 * date: date() parses it anew on each call, and a day clicked in the calendar is written back
 * through setDate. Both directions use ISO dates until setFormat replaces them.
 */
#include "platform/ui/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>
#include <QTextCharFormat>

namespace ui {

DateEdit::DateEdit(QWidget* parent)
    : QLineEdit(parent),
      format_([](const QDate& date) { return date.toString(Qt::ISODate); }),
      parse_([](const QString& text) { return QDate::fromString(text.trimmed(), Qt::ISODate); })
{
    QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setToolTip(tr("Calendar"));
    connect(drop, &QAction::triggered, this, &DateEdit::showCalendar);

    calendar_ = new QCalendarWidget(this);
    // As a popup the calendar is a window of its own, not clipped to the edit, yet this widget
    // still deletes it.
    calendar_->setWindowFlags(Qt::Popup);
    calendar_->setGridVisible(true);
    QTextCharFormat weekend;
    weekend.setForeground(Qt::red);
    calendar_->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar_->setWeekdayTextFormat(Qt::Sunday, weekend);
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        calendar_->hide();
        setDate(date);
        setFocus();
    });
}

void DateEdit::setFormat(Format format, Parse parse)
{
    // Text already shown is not rewritten, so set the format before the date.
    format_ = std::move(format);
    parse_ = std::move(parse);
}

QDate DateEdit::date() const
{
    return parse_(text());
}

void DateEdit::setDate(const QDate& date)
{
    setText(date.isValid() ? format_(date) : QString());
}

void DateEdit::showCalendar()
{
    const QDate shown = date();
    calendar_->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus();
}

} // namespace ui
