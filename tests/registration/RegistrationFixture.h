#pragma once
// A data module on a fresh template match folder (which is the registry folder too), a dialog script,
// and small helpers to read and write the slot, registration and registry tables; and the main window on
// a match of its own for the commands of the Registration menu.

#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/report/PageModel.h"
#include "support/app/MainWindowFixture.h"
#include "support/data/MatchFolderFixture.h"
#include "support/ui/DialogScript.h"

#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class TRegistrations;

namespace regtest {

// One row of a table as name → text.
using Row = std::map<QString, QString>;

// Every row of a table file in stored (or key) order, the named fields as text.
QList<Row> rows(db::Table& table, const QStringList& fields);
int rowCount(db::Table& table);
// Appends one row with the given fields and posts it; the table is left as it was (open or closed).
void addRow(db::Table& table, const Row& values);

class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override
    {
        script.verify();
        QLocale::setDefault(QLocale::c());
    }

    // The registered competitors list over the slot and registration tables, opened, unfiltered.
    std::unique_ptr<TRegistrations> openRegisteredList();

    testsupport::ConnectedModule data;
    testsupport::DialogScript script;
    TDataModule1& module() { return *data.module; }
};

// The main window on a match made through File > New with choice (a BB match unless a test's constructor
// asks for more), its slot and registration tables in the match folder and its registry in the data
// folder, for the commands of the Registration menu; dates in the US form, as RegistrationTest has them.
class RegistrationCommand : public testsupport::MainWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // A file of the match folder.
    QString matchFile(const QString& name) const;

    testsupport::MatchChoice choice;
};

// The next filter-value dialog answered as the user does: each box clicked and its value typed over
// what it held, then OK clicked.
void typeFilterValues(testsupport::DialogScript& script, const QString& dialog,
                      const std::vector<std::pair<QString, QString>>& boxes);

// A sheet of labels: where the first label sits, how wide and high each is, how far apart the columns.
struct LabelSheet {
    double left, top, width, height, columnSpace;
};
// Checks that every text of the pages is drawn inside its own box and inside its label, and that no two
// texts of one line of a label overlap; gives the texts of each label, in reading order, by label.
std::vector<QStringList> expectTextsInsideLabels(const report::PageModel& model, const LabelSheet& sheet);

} // namespace regtest
