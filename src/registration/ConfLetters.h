#pragma once
// The confirmation letters: one page per registration with the competitor's address, tickets and
// firing-line schedule, under the letterhead picture and the match title.

#include "platform/report/Records.h"
#include "platform/report/Report.h"

#include <QString>

namespace db {
class DataSet;
class Query;
} // namespace db

class TConfLettersRep : public report::Report {
    Q_OBJECT
public:
    explicit TConfLettersRep(QObject* parent = nullptr);
    ~TConfLettersRep() override;

    db::Query* Reg = nullptr;  // the registrations to print, on "TROVA Scores"
    db::Query* sort = nullptr; // one competitor's slots, by date, then time

    QString PicturePath;
    QString LetterTitle;
    QString FooterText;
    QString SignatureText;
    QString FilterField;
    QString FilterValue;
    bool FilterWildcard(db::DataSet& row) const;

    // Loads the picture, sets the texts, opens Reg (the title from its first row) and sort, and reads
    // each registration's slots.
    void QuickRepBeforePrint();
    void QuickRepAfterPrint();
    // Points sort at the slots of Reg's current registration.
    void DetailBand1BeforePrint();

    // The letters in the preview; the command waits until it is closed.
    void previewLetters();

private:
    report::MemoryRecords rows_;
};

extern TConfLettersRep* ConfLettersRep;
TConfLettersRep* confLettersRep();
