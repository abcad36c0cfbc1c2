#pragma once
// "Comments": the director's remarks for the Standings Report and the news, typed here or loaded from a
// text file (and saved to one to finish later), and the match date confirmed. OK uses the comments,
// Cancel prints no comments page, Abort stops the report.

#include <QDate>
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TCommentsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCommentsDlg(QWidget* parent = nullptr);

    // The match folder the Save and Load dialogs open in, and the date the calendar opens on when the
    // date field reads as none.
    QString matchFolder;
    QDate matchDate;

    // Before each showing: today's date into an empty date field; the comment area emptied, with the focus.
    void FormActivate(QObject* Sender = nullptr);
    void BitBtn1Click(QObject* Sender = nullptr); // Save
    void BitBtn2Click(QObject* Sender = nullptr); // Load
    void PopupCalBtnFromClick(QObject* Sender = nullptr);
    // OK: only with a date that reads as one; otherwise a warning and the dialog stays open.
    void Button1Click(QObject* Sender = nullptr);

    QPlainTextEdit* Memo2 = nullptr; // the instructions
    QPlainTextEdit* Memo1 = nullptr; // the comments
    QLineEdit* Edit1 = nullptr;      // the match date
    QToolButton* PopupCalBtnFrom = nullptr;
    QPushButton* BitBtn2 = nullptr; // Load
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel
    QPushButton* Button3 = nullptr; // Abort
    QPushButton* BitBtn1 = nullptr; // Save
};

// Created on first use, hidden between uses.
extern TCommentsDlg* CommentsDlg;
