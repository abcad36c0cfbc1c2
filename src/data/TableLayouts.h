#pragma once
// The column layouts of every table file the program keeps: the one definition that the template
// generator writes and the data module declares its fields from. Column order is part of the format:
// records are copied between files of one layout by column number.

#include "platform/db/Types.h"

#include <QList>
#include <QString>

namespace layouts {

db::TableLayout scoreCard();   // "ScoreCard.db": one record per score card (also "MWriteup.db")
db::TableLayout highScores();  // "HighScores.db": the score-card columns, Converted stored, the award flags
db::TableLayout shooters();    // "Shooters.db": the competitor registry
db::TableLayout nShooters();   // "NShooters.db": the match's competitors without membership
db::TableLayout aggScores();   // "AggScores.db": event scores and gun aggregates
db::TableLayout imAgg();       // "IMAgg.db": the Iron Man aggregate
db::TableLayout mailingList(); // "MailingList.db": the mailing list
db::TableLayout relays();      // "Relays.db": the firing-line slots
db::TableLayout registered();  // "Registered.db": the registrations
db::TableLayout shootOff();    // "ShootOff.db": the shoot-off candidates

// Every table file of the Template folder, in the order listed above.
QList<db::TableLayout> all();

// The layout of a table file by its name, without regard to case ("scorecard.DB", "MWriteup.db").
// Throws db::Error for a name that is no table of the program.
db::TableLayout byFileName(const QString& fileName);

// The small text descriptors beside a table file: ".px" names the key columns (keyed tables only),
// ".val" the required columns. Other code copies, renames and deletes them with their table.
QString keyDescriptor(const db::TableLayout& layout);
QString validityDescriptor(const db::TableLayout& layout);
bool isKeyed(const db::TableLayout& layout);

// The names of every file of the Template folder ("ScoreCard.db", "ScoreCard.val", "NShooters.px", ...).
QStringList templateFileNames();

// Writes every template file into folder (created when missing); existing files are replaced.
// Throws db::Error on failure.
void writeTemplate(const QString& folder);

// The files of the competitor registry and the mailing list ("Shooters.db", "Shooters.px", ...), which
// live in the data folder and which the program itself never makes.
QStringList registryFileNames();

// An install's data folder starts with the registry files of the template: copies each one that
// dataFolder (created when missing) lacks, found without regard to case, and never touches one that
// exists. Returns the names copied. Throws db::Error on failure.
QStringList supplyRegistry(const QString& templateFolder, const QString& dataFolder);

} // namespace layouts
