/*
 * Lays rows of text out as tab-aligned tables and saves the result as a text file. readRows copies
 * a data set into rows that share one list of field names; the text functions turn those rows into
 * columns, tabulate pads them to common widths, and joined ends each line with a carriage return
 * and line feed. Score lists take their columns from scoreSpecs, which also names the fields to
 * read, while aggregateText picks a column set by the kind of list. The caller supplies title and
 * time stamp as finished text.
 */
#include "results/QuickPrintText.h"

#include "platform/db/DataSet.h"
#include "platform/db/SafeFile.h"

#include <QLocale>

namespace quickprint {

namespace {

const QString crlf = QStringLiteral("\r\n");

// A column: its header and the text of each row.
struct Column {
    QString header;
    QStringList texts;
    bool oneTab = false; // a last column without width: exactly one tab after each text
};

// The smallest multiple of 8 greater than the longest text of the column.
int widthOf(const Column& column)
{
    // The header counts as a text too, so a column without rows still gets a width. A longest text
    // of 7 gives 7 / 8 + 1 = 1, so width 8; one of 8 gives width 16, which leaves room for at
    // least one tab.
    qsizetype longest = column.header.size();
    for (const QString& t : column.texts)
        longest = std::max(longest, t.size());
    return int(longest / 8 + 1) * 8;
}

// Counts the tab stops still to cross, taking a stop at each 8 characters. With width 16 a text of
// 3 gets 2 - 0 = 2 tabs and one of 9 gets 2 - 1 = 1. The text must be shorter than the width,
// which widthOf ensures, or the count could fall to zero or below.
QString padded(const QString& text, int width, bool oneTab)
{
    const int tabs = oneTab ? 1 : width / 8 - int(text.size()) / 8;
    return text + QString(tabs, QLatin1Char('\t'));
}

// The header line and each row's line, columns padded with tabs to their widths.
QStringList tabulate(const std::vector<Column>& columns, size_t rowCount)
{
    std::vector<int> widths;
    for (const Column& c : columns)
        widths.push_back(widthOf(c));
    QStringList lines;
    QString header;
    for (size_t c = 0; c < columns.size(); ++c)
        header += padded(columns[c].header, widths[c], columns[c].oneTab);
    lines << header;
    for (size_t r = 0; r < rowCount; ++r) {
        QString line;
        for (size_t c = 0; c < columns.size(); ++c)
            line += padded(columns[c].texts[qsizetype(r)], widths[c], columns[c].oneTab);
        lines << line;
    }
    return lines;
}

// The name without the member number: cut before the blank ahead of its "(".
QString shooterName(const QString& shooter)
{
    // "Shooter A (123)" has its parenthesis at 10 and a blank at 9, so the first 9 characters
    // stay: "Shooter A". Just one blank is removed, and a name without a parenthesis is returned
    // whole.
    const qsizetype paren = shooter.indexOf(QLatin1Char('('));
    if (paren < 0)
        return shooter;
    const qsizetype end = paren > 0 && shooter[paren - 1] == QLatin1Char(' ') ? paren - 1 : paren;
    return shooter.left(end);
}

// The full score list prints two blanks for an empty note; the plain lists keep it empty. The tabs
// after it are the same in both cases, since 0 / 8 and 2 / 8 are both 0.
enum class NotesText { AsStored, BlankWhenEmpty };

struct Spec {
    const char* field;
    const char* header;
};
// The order here is the order of the printed columns. scoreListFields is built from the same
// entries, so a field added here is both read and printed. Kind and Event are also needed by
// scoreListText for its grouping.
const Spec scoreSpecs[] = {{"Kind", "Kind"},   {"Event", "Event"},   {"Class", "Class"}, {"Shooter", "Shooter"},
                           {"Pistol", "Pistol"}, {"Chicken", "C"},   {"Pig", "P"},       {"Turkey", "T"},
                           {"Ram", "R"},         {"Total", "Total"}, {"ShootOff", "SO"}, {"Notes", "Notes"},
                           {"State", "State"}};

std::vector<Column> scoreColumns(const TextRows& rows, bool showState, NotesText notes)
{
    std::vector<Column> columns;
    for (const Spec& s : scoreSpecs) {
        const QString field = QString::fromLatin1(s.field);
        if (field == QLatin1String("State") && !showState)
            continue;
        // Lowered once for the column instead of once for each row, as textLowered takes a name
        // already in lower case.
        const QString lowered = field.toLower();
        Column c{QString::fromLatin1(s.header), {}};
        c.texts.reserve(qsizetype(rows.size()));
        for (const TextRow& row : rows) {
            QString t = row.textLowered(lowered);
            if (field == QLatin1String("Shooter"))
                t = shooterName(t);
            else if (field == QLatin1String("Notes") && notes == NotesText::BlankWhenEmpty && t.isEmpty())
                t = QStringLiteral("  ");
            c.texts << t;
        }
        columns.push_back(std::move(c));
    }
    return columns;
}

QString joined(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines)
        out += l + crlf;
    return out;
}

QString plainList(const TextRows& rows, const QString& title, const QString& stamp, bool showState)
{
    // Stamp and title share the first line, then come an empty line, the table and a closing empty
    // line. There are no group lines and no count of entries here.
    QStringList lines{stamp + QStringLiteral("     ") + title, QString()};
    lines << tabulate(scoreColumns(rows, showState, NotesText::AsStored), rows.size());
    lines << QString();
    return joined(lines);
}

} // namespace

void TextRow::set(const QString& field, const QString& text)
{
    const QString name = field.toLower();
    // A row without a name list, or without this name in it, gives -1 and goes on to the adding
    // part; a known field is overwritten in its place.
    const qsizetype at = columns_ ? columns_->value(name, -1) : -1;
    if (at >= 0) {
        texts_[at] = text;
        return;
    }
    // A new field: this row gets a name list of its own.
    auto columns = columns_ ? std::make_shared<Columns>(*columns_) : std::make_shared<Columns>();
    // The number must be taken before the text is appended: with 13 texts the new one gets place
    // 13. The copied list matters because rows read together share theirs; a name added to the
    // shared one would point past the end of the other rows' texts.
    columns->insert(name, texts_.size());
    texts_ << text;
    columns_ = std::move(columns);
}

const QStringList& scoreListFields()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QStringList fields = [] {
        QStringList out;
        for (const Spec& s : scoreSpecs)
            out << QString::fromLatin1(s.field);
        return out;
    }();
    return fields;
}

TextRows readRows(db::DataSet& dataSet, const QStringList& fields)
{
    TextRows rows;
    // A closed data set is not an error here; it gives no rows.
    if (!dataSet.active())
        return rows;
    const bool any = !dataSet.isEmpty();
    // The walk below moves the data set's cursor, so its place is noted first and restored
    // afterwards.
    const auto mark = dataSet.bookmark();
    auto columns = std::make_shared<TextRow::Columns>();
    std::vector<int> read; // the data set's field positions, in the order of the texts
    const QStringList names = dataSet.fieldNames();
    // An empty fields list lets all fields through. If only the first and third field are wanted,
    // read holds 0 and 2, and the third field's name is stored with place 1, where its text will
    // stand in each row.
    for (int i = 0; i < int(names.size()); ++i) {
        if (!fields.isEmpty() && !fields.contains(names[i], Qt::CaseInsensitive))
            continue;
        columns->insert(names[i].toLower(), qsizetype(read.size())); // a repeated name keeps its last place, as set() would
        read.push_back(i);
    }
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        QStringList texts;
        texts.reserve(qsizetype(read.size()));
        for (int i : read)
            texts << dataSet.field(i)->asString();
        rows.emplace_back(columns, std::move(texts));
    }
    // An empty data set has no row to return to, and a mark that is no longer valid is left
    // unused.
    if (any && dataSet.bookmarkValid(mark))
        dataSet.gotoBookmark(mark);
    return rows;
}

QString stampText(const QDateTime& when)
{
    // Follows the date and time format of the user's system, so the same moment can read
    // differently on two machines.
    return QLocale::system().toString(when, QLocale::ShortFormat);
}

QString scoreListText(const TextRows& rows, const QString& title, const QString& stamp, bool showState)
{
    QStringList lines{stamp + QStringLiteral("     ") + title, QString()};
    // The table is laid out over all rows at once, so the columns keep the same widths from one
    // group to the next.
    const QStringList table = tabulate(scoreColumns(rows, showState, NotesText::BlankWhenEmpty), rows.size());
    lines << table.front();
    if (!rows.empty()) {
        // Starting from the first row's own Kind and Event keeps a separator from appearing above
        // the first row.
        QString kind = rows.front().text("Kind");
        QString event = rows.front().text("Event");
        int count = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            const TextRow& row = rows[r];
            // The count is printed when the next Kind begins, and restarts at 1 because the
            // current row already belongs to the new group. Kinds A, A, B give "Entries: 2" before
            // the third row and "Entries: 1" at the end. Event is reset as well, so no dashed line
            // follows the stars directly.
            if (row.text("Kind") != kind) {
                lines << QStringLiteral("Entries: %1").arg(count) << QString(70, QLatin1Char('*')) << QString();
                count = 1;
                kind = row.text("Kind");
                event = row.text("Event");
            } else {
                ++count;
                // Only the first five characters are compared, so "ABCDE1" and "ABCDE2" stay in
                // one block without a dashed line.
                if (row.text("Event").left(5) != event.left(5)) {
                    lines << QString(50, QLatin1Char('-'));
                    event = row.text("Event");
                }
            }
            lines << table[qsizetype(r) + 1];
        }
        // No change of Kind follows the last group, so its count is written after the loop.
        lines << QStringLiteral("Entries: %1").arg(count);
    } else {
        lines << QStringLiteral("Entries: 0");
    }
    lines << QString();
    return joined(lines);
}

QString classChangesText(const TextRows& rows, const QString& title, const QString& stamp, bool showState)
{
    return plainList(rows, title, stamp, showState);
}

QString highScoreText(const TextRows& rows, const QString& title, const QString& stamp, bool showState)
{
    return plainList(rows, title, stamp, showState);
}

QString aggregateText(AggregateList list, const TextRows& rows, const QString& title, const QString& stamp)
{
    // A score column: the field, and when its text takes a "*": the flag field that must read TRUE, or
    // always / when a flag is false.
    enum class Star { None, Flag, Always, FlagFalse };
    // Inside this function the name hides the file's other Spec. Two constructors are there
    // because one header is chosen at run time as a QString, while the rest are literals.
    struct Spec {
        Spec(const char* h, const char* f, Star s = Star::None, const char* fl = "")
            : Spec(QString::fromLatin1(h), f, s, fl)
        {
        }
        Spec(const QString& h, const char* f, Star s = Star::None, const char* fl = "")
            : header(h), field(QString::fromLatin1(f)), star(s), flag(QString::fromLatin1(fl))
        {
        }
        QString header;
        QString field;
        Star star;
        QString flag;
    };
    // The first row's Kind decides the header for the whole list. The alternative is four blanks,
    // as long as "USIS", so the column width does not depend on the choice.
    const bool airPistol = !rows.empty() && rows.front().text("Kind") == QLatin1String("AP");
    const QString usis = airPistol ? QStringLiteral("USIS") : QStringLiteral("    ");
    std::vector<Spec> specs;
    bool lastOneTab = false;
    switch (list) {
    case AggregateList::ThreeGun:
        // The flag fields end in the number of guns, so a score can be starred in this list and
        // plain in the 4 gun list, which reads flags of its own.
        specs = {{"Shooter", "Shooter"},
                 {"Kind", "Kind"},
                 {"Standing", "Standing", Star::Flag, "UsedS3"},
                 {"Revolver", "Revolver", Star::Flag, "UsedR3"},
                 {"Production", "Production", Star::Flag, "UsedP3"},
                 {"Unlimited", "Unlimited", Star::Flag, "UsedU3"},
                 {"US", "US", Star::Flag, "UsedUS3"},
                 {usis, "APUSIS", Star::Flag, "UsedUSIS"},
                 {"Aggregate", "Gun3"}};
        lastOneTab = true;
        break;
    case AggregateList::FourGun:
        specs = {{"Shooter", "Shooter"},
                 {"Kind", "Kind"},
                 {"Standing", "Standing", Star::Flag, "UsedS4"},
                 {"Revolver", "Revolver", Star::Flag, "UsedR4"},
                 {"Production", "Production", Star::Flag, "UsedP4"},
                 {"Unlimited", "Unlimited", Star::Flag, "UsedU4"},
                 {"US", "US", Star::Flag, "UsedUS4"},
                 {"Aggregate", "Gun4"}};
        break;
    case AggregateList::Standing:
        // US and APUSIS look at the same flag in opposite ways, so each row has a star on exactly
        // one of them, beside the one on Standing.
        specs = {{"Shooter", "Shooter"},
                 {"Kind", "Kind"},
                 {"Standing", "Standing", Star::Always},
                 {"US", "US", Star::FlagFalse, "UsedUSIS"},
                 {usis, "APUSIS", Star::Flag, "UsedUSIS"},
                 {"Aggregate", "StAgg"}};
        lastOneTab = true;
        break;
    case AggregateList::HalfScale:
        specs = {{"Shooter", "Shooter"}, {"UHS", "UHS"}, {"UHSAS", "UHSAS"}, {"Aggregate", "HsAgg"}};
        break;
    case AggregateList::FifthScale:
        specs = {{"Shooter", "Shooter"}, {"UFS", "UFS"}, {"UFSAS", "UFSAS"}, {"Aggregate", "UFAgg"}};
        break;
    case AggregateList::FieldPistol:
        specs = {{"Shooter", "Shooter"}, {"FPP", "FPP"}, {"FPAS", "FPAS"}, {"Aggregate", "FP2gun"}};
        break;
    case AggregateList::IronMan:
        specs = {{"Shooter", "Shooter"},         {"BBS", "BBstanding"},   {"BBR", "BBrevolver"},
                 {"BBP", "BBproduction"},        {"BBU", "BBunlimited"},  {"SBS", "SBstanding"},
                 {"SBR", "SBrevolver"},          {"SBP", "SBproduction"}, {"SBU", "SBunlimited"},
                 {"Aggregate", "AggScore"}};
        break;
    }
    std::vector<Column> columns;
    for (const Spec& s : specs) {
        Column c{s.header, {}};
        for (const TextRow& row : rows) {
            // Letter case does not matter, and a flag text that is blank counts as false, which
            // gives a FlagFalse column its star.
            const bool flag = row.text(s.flag).toUpper() == QLatin1String("TRUE");
            const bool star = s.star == Star::Always || (s.star == Star::Flag && flag) ||
                              (s.star == Star::FlagFalse && !flag);
            // The star is part of the text before widths are measured: a score of 7 characters
            // with a star is 8 long and moves its column to width 16.
            c.texts << row.text(s.field) + (star ? QStringLiteral("*") : QString());
        }
        columns.push_back(std::move(c));
    }
    // Set after the loop because it concerns the last column alone. It needs at least one column,
    // which each of the cases above provides.
    columns.back().oneTab = lastOneTab;
    // Here the empty line stands before the stamp, and none closes the list, the reverse of the
    // score lists.
    QStringList lines{QString(), stamp + QStringLiteral("     ") + title, QString()};
    lines << tabulate(columns, rows.size());
    return joined(lines);
}

// Gives back an empty text on success and the error's message on failure, so the caller must look
// at the result. Only db::Error is turned into a message; other exceptions pass through. The text
// is stored in the system's local 8-bit encoding, so characters outside it are not kept.
QString writeTextFile(const QString& path, const QString& text)
{
    try {
        db::writeFileSafely(path, text.toLocal8Bit());
    } catch (const db::Error& error) {
        return error.message();
    }
    return {};
}

} // namespace quickprint
