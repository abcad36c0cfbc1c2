/*
 * Turns rows of field texts into printable lists whose columns are lined up by tabs. readRows
 * copies a data set's records into TextRows that share one name list; the list functions choose
 * the columns, give a Table a function yielding each cell as a view, and append its lines below a
 * stamp and title. Table measures its cells when built and reads them again when writing, so the
 * texts behind them must stay alive and unchanged in between. Score lists view the rows directly,
 * while aggregate lists first build their own strings to hold the stars.
 */
#include "results/work/QuickPrintText.h"

#include "platform/LocaleDates.h"
#include "platform/db/DataSet.h"
#include "platform/io/SafeFile.h"

#include <algorithm>
#include <functional>

namespace quickprint {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Texts in columns padded with tabs to their widths (the smallest multiple of 8 greater than a column's
// longest text), written line by line into one text: a list of thousands of cards is made in one piece,
// without a string for each line or cell. A cell's text is read where it lies, through cell().
class Table {
public:
    using Cell = std::function<QStringView(size_t column, size_t row)>;

    // lastOneTab: the last column has no width; exactly one tab follows each of its texts.
    Table(QStringList headers, size_t rowCount, Cell cell, bool lastOneTab = false)
        : headers_(std::move(headers)),
          rowCount_(rowCount),
          cell_(std::move(cell)),
          lastOneTab_(lastOneTab)
    {
        for (size_t c = 0; c < size_t(headers_.size()); ++c) {
            qsizetype longest = headers_[qsizetype(c)].size();
            for (size_t r = 0; r < rowCount_; ++r)
                longest = std::max(longest, cell_(c, r).size());
            // A longest text of 7 characters gives width 8 and one of 8 gives 16, so even the
            // longest text is followed by at least one tab.
            const int width = int(longest / 8 + 1) * 8;
            widths_.push_back(width);
            // A cell never takes more than its column's longest text plus width / 8 tabs, so the
            // sum over the columns bounds a line from above, though few lines reach it.
            lineBound_ += longest + width / 8;
        }
    }
    size_t rowCount() const { return rowCount_; }
    QStringView cell(size_t column, size_t row) const { return cell_(column, row); }
    // Room in out for the lines of the table and extra more characters.
    void reserve(QString& out, qsizetype extra) const
    {
        // The one added to the row count is the header line. QString::reserve takes a total
        // capacity, hence the size already in out is counted in.
        out.reserve(out.size() + qsizetype(rowCount_ + 1) * (lineBound_ + crlf.size()) + extra);
    }
    void appendHeader(QString& out) const
    {
        for (size_t c = 0; c < widths_.size(); ++c)
            appendCell(out, headers_[qsizetype(c)], c);
        out += crlf;
    }
    void appendRow(QString& out, size_t row) const
    {
        for (size_t c = 0; c < widths_.size(); ++c)
            appendCell(out, cell_(c, row), c);
        out += crlf;
    }
    // The header line, then every row's line.
    void appendAll(QString& out) const
    {
        reserve(out, 0);
        appendHeader(out);
        for (size_t r = 0; r < rowCount_; ++r)
            appendRow(out, r);
    }

private:
    // Grows out once for the text and its tabs, then fills the new room in place. The text must
    // not be a view into out itself, because the resize may move its characters.
    void appendCell(QString& out, QStringView text, size_t column) const
    {
        const bool oneTab = lastOneTab_ && column + 1 == widths_.size();
        // Each full 8 characters of text have already passed one tab stop. In a column of width
        // 16, a text of 7 needs 2 - 0 = 2 tabs and a text of 8 needs 2 - 1 = 1; both end at
        // position 16.
        const int tabs = oneTab ? 1 : widths_[column] / 8 - int(text.size()) / 8;
        const qsizetype at = out.size();
        out.resize(at + text.size() + std::max(tabs, 0));
        // The pointer is taken after the resize, since an earlier one could point into the old
        // buffer.
        QChar* cell = out.data() + at;
        std::copy(text.begin(), text.end(), cell);
        std::fill(cell + text.size(), out.data() + out.size(), QLatin1Char('\t'));
    }
    QStringList headers_;
    size_t rowCount_;
    Cell cell_;
    bool lastOneTab_;
    std::vector<int> widths_;
    qsizetype lineBound_ = 0; // no line of the table is longer, without its line end
};

// The name without the member number: cut before the blank ahead of its "(".
QStringView shooterName(QStringView shooter)
{
    // The first "(" decides: "A B (12)" has it at 4 with a blank at 3, so 3 characters, "A B",
    // remain. A text that begins with "(" gives an empty name, and one without any is returned
    // whole.
    const qsizetype paren = shooter.indexOf(QLatin1Char('('));
    if (paren < 0)
        return shooter;
    const qsizetype end = paren > 0 && shooter[paren - 1] == QLatin1Char(' ') ? paren - 1 : paren;
    return shooter.left(end);
}

// Whether an empty Notes cell stays empty or is printed as two blanks; the lists grouped by Kind
// use the blanks, the plain lists do not.
enum class NotesText { AsStored, BlankWhenEmpty };

struct Spec {
    const char* field;
    const char* header;
};
// The order here is the order of the printed columns. Kind and Event must stay the first two,
// because scoreListText finds its groups by column numbers 0 and 1.
const Spec scoreSpecs[] = {{"Kind", "Kind"},     {"Event", "Event"}, {"Class", "Class"}, {"Shooter", "Shooter"},
                           {"Pistol", "Pistol"}, {"Chicken", "C"},   {"Pig", "P"},       {"Turkey", "T"},
                           {"Ram", "R"},         {"Total", "Total"}, {"ShootOff", "SO"}, {"Notes", "Notes"},
                           {"State", "State"}};

// Where each row holds a field's text: the rows a reader makes share one list of names, so the field is
// looked up once for all of them.
class FieldReader {
public:
    explicit FieldReader(const QString& field) : lowered_(field.toLower()) {}
    QStringView text(const TextRow& row)
    {
        // The address of the name list stands for its content, so the lookup is repeated only when
        // a row has another list. This holds while the rows keep their lists alive and unchanged.
        // A row without a list gives -1, and so an empty view.
        if (row.columns() != columns_) {
            columns_ = row.columns();
            at_ = row.position(lowered_);
        }
        return row.viewAt(at_);
    }

private:
    QString lowered_;
    const TextRow::Columns* columns_ = nullptr;
    qsizetype at_ = -1;
};

// The score columns over the rows (which the table reads, so they outlive it): Kind and the event first.
Table scoreTable(const TextRows& rows, bool showState, NotesText notes)
{
    enum class Shape { AsRead, ShooterName, BlankWhenEmpty };
    struct ScoreColumn {
        FieldReader reader;
        Shape shape;
    };
    // The readers change their remembered place while cells are read, which a non-mutable lambda
    // could not do to members of its own; held by shared pointer, they can change and they live as
    // long as the cell function.
    auto columns = std::make_shared<std::vector<ScoreColumn>>();
    QStringList headers;
    for (const Spec& s : scoreSpecs) {
        const QString field = QString::fromLatin1(s.field);
        if (field == QLatin1String("State") && !showState)
            continue;
        const Shape shape = field == QLatin1String("Shooter") ? Shape::ShooterName
                            : field == QLatin1String("Notes") && notes == NotesText::BlankWhenEmpty
                                ? Shape::BlankWhenEmpty
                                : Shape::AsRead;
        columns->push_back({FieldReader(field), shape});
        headers << QString::fromLatin1(s.header);
    }
    return Table(headers, rows.size(), [&rows, columns](size_t c, size_t r) -> QStringView {
        ScoreColumn& column = (*columns)[c];
        const QStringView text = column.reader.text(rows[r]);
        switch (column.shape) {
        case Shape::ShooterName: return shooterName(text);
        // The two blanks are a literal with static storage, so the returned view stays valid.
        case Shape::BlankWhenEmpty: return text.isEmpty() ? QStringView(u"  ") : text;
        case Shape::AsRead: break;
        }
        return text;
    });
}

// Stamp, title, an empty line, then the table without groups or counts. With no rows the header
// line is still written.
QString plainList(const TextRows& rows, const QString& title, const QString& stamp, bool showState)
{
    QString out = stamp + QStringLiteral("     ") + title + crlf + crlf;
    scoreTable(rows, showState, NotesText::AsStored).appendAll(out);
    out += crlf;
    return out;
}

} // namespace

// Overwrites the text of a known field; a new field is appended. The shared name list is copied
// before it grows, so other rows that read by it keep their own fields and positions.
void TextRow::set(const QString& field, const QString& text)
{
    const QString name = field.toLower();
    const qsizetype at = columns_ ? columns_->value(name, -1) : -1;
    if (at >= 0) {
        texts_[at] = text;
        return;
    }
    // A new field: this row gets a name list of its own.
    auto columns = columns_ ? std::make_shared<Columns>(*columns_) : std::make_shared<Columns>();
    // The position comes from the number of texts, not of names: when a reader met a repeated
    // field name, the row holds more texts than its list has names.
    columns->insert(name, texts_.size());
    texts_ << text;
    columns_ = std::move(columns);
}

const QStringList& scoreListFields()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. State is included whether or not a list shows it.
    static const QStringList fields = [] {
        QStringList out;
        for (const Spec& s : scoreSpecs)
            out << QString::fromLatin1(s.field);
        return out;
    }();
    return fields;
}

// A closed data set gives no rows. A requested field that the data set lacks is skipped without an
// error and later reads as empty text.
TextRows readRows(db::DataSet& dataSet, const QStringList& fields)
{
    TextRows rows;
    if (!dataSet.active())
        return rows;
    const bool any = !dataSet.isEmpty();
    // The place must be marked before the loop below moves the cursor.
    const auto mark = dataSet.bookmark();
    auto columns = std::make_shared<TextRow::Columns>();
    std::vector<int> read; // the data set's field positions, in the order of the texts
    const QStringList names = dataSet.fieldNames();
    for (int i = 0; i < int(names.size()); ++i) {
        if (!fields.isEmpty() && !fields.contains(names[i], Qt::CaseInsensitive))
            continue;
        // Positions count the fields kept, not those of the data set: if only its fields 0 and 5
        // are wanted, their texts lie at 0 and 1, and read holds 0 and 5.
        columns->insert(names[i].toLower(),
                        qsizetype(read.size())); // a repeated name keeps its last place, as set() would
        read.push_back(i);
    }
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        QStringList texts;
        texts.reserve(qsizetype(read.size()));
        for (int i : read)
            texts << dataSet.field(i)->asString();
        rows.emplace_back(columns, std::move(texts));
    }
    // An empty data set has no record to return to, and a bookmark that is no longer valid is not
    // followed.
    if (any && dataSet.bookmarkValid(mark))
        dataSet.gotoBookmark(mark);
    return rows;
}

QString stampText(const QDateTime& when)
{
    return platform::shortDateTime(when);
}

// Compares each row with the one that began its group, so the rows must arrive ordered by Kind and
// event; a Kind that comes back later is counted as a new group.
QString scoreListText(const TextRows& rows, const QString& title, const QString& stamp, bool showState)
{
    QString out = stamp + QStringLiteral("     ") + title + crlf + crlf;
    const Table table = scoreTable(rows, showState, NotesText::BlankWhenEmpty);
    // The 1024 is room for the count and separator lines. It is no limit: the string grows if
    // there are more groups.
    table.reserve(out, 1024);
    table.appendHeader(out);
    if (table.rowCount() > 0) {
        // The score columns begin with the Kind and the event.
        auto kindOf = [&](size_t r) { return table.cell(0, r); };
        auto eventOf = [&](size_t r) { return table.cell(1, r).left(5); };
        // Row 0 is compared with itself, so it takes the else branch and raises the count from 0
        // to 1 without a separator.
        size_t kind = 0, event = 0; // the rows that began the present Kind and event
        int count = 0;
        for (size_t r = 0; r < table.rowCount(); ++r) {
            if (kindOf(r) != kindOf(kind)) {
                // Closes the group before this row. For Kinds BB, BB, SB, row 2 writes "Entries:
                // 2" and the stars, and the count restarts at 1 for the row itself.
                out += QStringLiteral("Entries: %1").arg(count) + crlf + QString(70, QLatin1Char('*')) + crlf + crlf;
                count = 1;
                // The event restarts with the Kind, so no dashed line follows directly on the
                // stars.
                kind = event = r;
            } else {
                ++count;
                if (eventOf(r) != eventOf(event)) {
                    out += QString(50, QLatin1Char('-')) + crlf;
                    event = r;
                }
            }
            table.appendRow(out, r);
        }
        // The loop writes a count only when the Kind changes, so the last group's is still due
        // here.
        out += QStringLiteral("Entries: %1").arg(count) + crlf;
    } else {
        out += QStringLiteral("Entries: 0") + crlf;
    }
    out += crlf;
    return out;
}

QString classChangesText(const TextRows& rows, const QString& title, const QString& stamp, bool showState)
{
    return plainList(rows, title, stamp, showState);
}

QString highScoreText(const TextRows& rows, const QString& title, const QString& stamp, bool showState)
{
    return plainList(rows, title, stamp, showState);
}

// Picks the columns of the list, builds their texts with the stars, then writes them as one table.
// A star is added by its rule alone, even to an empty score.
QString aggregateText(AggregateList list, const TextRows& rows, const QString& title, const QString& stamp)
{
    // A score column: the field, and when its text takes a "*": the flag field that must read TRUE, or
    // always / when a flag is false.
    enum class Star { None, Flag, Always, FlagFalse };
    struct Spec {
        Spec(const char* h, const char* f, Star s = Star::None, const char* fl = "")
            : Spec(QString::fromLatin1(h), f, s, fl)
        {}
        Spec(const QString& h, const char* f, Star s = Star::None, const char* fl = "")
            : header(h),
              field(QString::fromLatin1(f)),
              star(s),
              flag(QString::fromLatin1(fl))
        {}
        QString header;
        QString field;
        Star star;
        QString flag;
    };
    // The first row decides for the whole list. For other Kinds the column stays in place under a
    // blank header.
    const bool airPistol = !rows.empty() && rows.front().text("Kind") == QLatin1String("AP");
    const QString usis = airPistol ? QStringLiteral("USIS") : QStringLiteral("    ");
    std::vector<Spec> specs;
    bool lastOneTab = false;
    switch (list) {
    case AggregateList::ThreeGun:
        specs = {{"Shooter", "Shooter"},
                 {"Kind", "Kind"},
                 {"Standing", "Standing", Star::Flag, "UsedS3"},
                 {"Revolver", "Revolver", Star::Flag, "UsedR3"},
                 {"Production", "Production", Star::Flag, "UsedP3"},
                 {"Unlimited", "Unlimited", Star::Flag, "UsedU3"},
                 {"US", "US", Star::Flag, "UsedUS3"},
                 {usis, "APUSIS", Star::Flag, "UsedUSIS"},
                 {"Aggregate", "Gun3"}};
        // The closing Aggregate column gets a single tab after each text instead of being padded
        // to a width.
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
        specs = {{"Shooter", "Shooter"}, {"BBS", "BBstanding"},    {"BBR", "BBrevolver"}, {"BBP", "BBproduction"},
                 {"BBU", "BBunlimited"}, {"SBS", "SBstanding"},    {"SBR", "SBrevolver"}, {"SBP", "SBproduction"},
                 {"SBU", "SBunlimited"}, {"Aggregate", "AggScore"}};
        break;
    }
    QStringList headers;
    // The starred texts exist in no row, so they are kept here for the table to view; this must
    // outlive the table and not change once it is built.
    std::vector<QStringList> texts; // by column, then row
    for (const Spec& s : specs) {
        headers << s.header;
        QStringList column;
        for (const TextRow& row : rows) {
            const bool flag = row.text(s.flag).toUpper() == QLatin1String("TRUE");
            const bool star = s.star == Star::Always || (s.star == Star::Flag && flag)
                              || (s.star == Star::FlagFalse && !flag);
            column << row.text(s.field) + (star ? QStringLiteral("*") : QString());
        }
        texts.push_back(std::move(column));
    }
    QString out = crlf + stamp + QStringLiteral("     ") + title + crlf + crlf;
    Table(
        headers, rows.size(), [&texts](size_t c, size_t r) { return QStringView(texts[c][qsizetype(r)]); }, lastOneTab)
        .appendAll(out);
    return out;
}

// Converts to the system's local 8-bit encoding, so a character it lacks does not survive. Only a
// db::Error becomes the returned message; other exceptions pass to the caller.
QString writeTextFile(const QString& path, const QString& text)
{
    try {
        io::writeFileSafely(path, text.toLocal8Bit());
    } catch (const db::Error& error) {
        return error.message();
    }
    return {};
}

} // namespace quickprint
