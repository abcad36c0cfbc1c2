#pragma once
// A date box: the date as text the user may type, with a button that drops down a month calendar
// (Saturdays and Sundays marked). How the text is written and read is the caller's.

#include <QDate>
#include <QLineEdit>

#include <functional>

class QCalendarWidget;

namespace ui {

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    using Format = std::function<QString(const QDate&)>;
    using Parse = std::function<QDate(const QString&)>;

    explicit DateEdit(QWidget* parent = nullptr);

    void setFormat(Format format, Parse parse);
    // The text read as a date; invalid when it reads as none.
    QDate date() const;
    void setDate(const QDate& date);

    // Drops the calendar down on the date of the text (today when it reads as none).
    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

private:
    Format format_;
    Parse parse_;
    QCalendarWidget* calendar_ = nullptr;
};

} // namespace ui
