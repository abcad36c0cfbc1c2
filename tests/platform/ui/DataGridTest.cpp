// The data grid over a table and a query: what it shows, how it follows the data set and moves its
// cursor, editing, cell colours, alternating rows, column widths, and the navigator.
#include "platform/ui/DataGrid.h"
#include "platform/db/EngineFixture.h"
#include "platform/db/Query.h"
#include "support/StoredRows.h"
#include "support/ui/DialogScript.h"
#include "support/ui/GridTyping.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>

using enginetest::EngineTest;

namespace {

class DataGridTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        make(enginetest::peopleLayout());
        table = open("People.db");
        add(*table, "7", "Baker", "Ann", 30);
        add(*table, "3", "Cole", "Bob", 25);
        add(*table, "5", "Avery", "Cy", 40);
        source = std::make_unique<db::DataSource>(table.get());
        grid = std::make_unique<ui::DataGrid>();
        grid->resize(500, 200);
        grid->setDataSource(source.get());
        table->first();
    }
    void TearDown() override
    {
        grid.reset();
        source.reset();
        table.reset();
        EngineTest::TearDown();
    }
    // Totals of 30 and more on yellow, last names beginning with A in red, and with bold the first names of
    // every other row; a selected cell in the grid's own colours.
    void colourCells(bool bold)
    {
        grid->setOnCellAttribute([bold](const ui::GridCell& cell, ui::CellColors& colors) {
            if (cell.selected)
                return;
            if (cell.field->fieldName() == "Total" && cell.value.toDouble() >= 30)
                colors.background = Qt::yellow;
            if (cell.field->fieldName() == "LastName" && cell.text.startsWith('A'))
                colors.text = Qt::red;
            if (bold && cell.field->fieldName() == "FirstName" && cell.row % 2 == 1)
                colors.bold = true;
        });
    }
    QStringList columnTexts(int column) const
    {
        QStringList texts;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->cellText(row, column);
        return texts;
    }

    std::unique_ptr<db::Table> table;
    std::unique_ptr<db::DataSource> source;
    std::unique_ptr<ui::DataGrid> grid;
};

TEST(GridColour, WindowsColourValueIsBlueGreenRed)
{
    EXPECT_EQ(ui::bgrColor(ui::AlternateRowColor), QColor(0x6F, 0xFF, 0xBA));
    EXPECT_EQ(ui::bgrColor(0x0000FF), QColor(Qt::red));
    EXPECT_EQ(ui::bgrColor(0xFF0000), QColor(Qt::blue));
}

TEST_F(DataGridTest, ShowsEveryFieldInKeyOrderAndFollowsTheRecords)
{
    EXPECT_EQ(grid->shownTitles(), QStringList({"TROVAnumber", "LastName", "FirstName", "Total"}));
    EXPECT_EQ(columnTexts(0), QStringList({"3", "5", "7"}));
    EXPECT_EQ(columnTexts(3), QStringList({"25", "40", "30"}));

    add(*table, "4", "Dunn", "Di", 12.5);
    EXPECT_EQ(columnTexts(0), QStringList({"3", "4", "5", "7"}));
    EXPECT_EQ(columnTexts(3).at(1), "12.5");

    table->setFilter("Total > 26");
    table->setFiltered(true);
    EXPECT_EQ(columnTexts(1), QStringList({"Avery", "Baker"}));

    table->close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->cellText(0, 0), QString());
    table->open();
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

TEST_F(DataGridTest, CurrentRowAndCursorMoveTogether)
{
    table->setRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);

    grid->setCurrentIndex(grid->model()->index(1, 1));
    EXPECT_EQ(table->recNo(), 2);
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "Avery");

    table->last();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    table->remove();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex().row(), table->recNo() - 1);
}

TEST_F(DataGridTest, ReadOnlyRefusesEditsAndEditableGridPostsThem)
{
    const QModelIndex last = grid->model()->index(0, 1);
    EXPECT_FALSE(grid->model()->flags(last) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->model()->setData(last, "Zed"));
    EXPECT_EQ(raw("People.db", "select LastName from records order by TROVAnumber").value(0), "Cole");

    grid->setReadOnly(false);
    EXPECT_TRUE(grid->model()->flags(last) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(2, 3), "33"));
    EXPECT_EQ(raw("People.db", "select Total from records where TROVAnumber = '7'"), QStringList({"33.0"}));
    EXPECT_EQ(grid->cellText(2, 3), "33");
    EXPECT_EQ(table->state(), db::DataSetState::Browse);
}

TEST_F(DataGridTest, ReadOnlyColumnsOfAnEditableGridRefuseEdits)
{
    ui::GridColumn number("TROVAnumber", "No.");
    number.readOnly = true;
    grid->setColumns({number, ui::GridColumn("LastName", "Last")});
    grid->setReadOnly(false);
    QAbstractItemModel* model = grid->model();
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(model->index(0, 0), "9"));
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(model->index(0, 1), "Dunn"));
    EXPECT_EQ(raw("People.db", "select TROVAnumber || ' ' || LastName from records order by TROVAnumber"),
              QStringList({"3 Dunn", "5 Avery", "7 Baker"}));
    EXPECT_EQ(table->state(), db::DataSetState::Browse);
}

// A post the table refuses, typed as the user types: the reason shown, the record kept in edit with the
// typed text in its cell and the cursor on its row, nothing stored; leaving the row is refused the same
// way; Esc drops the change; a mended value posts.
TEST_F(DataGridTest, RefusedEditIsShownAndTheRecordKeptInEdit)
{
    table->setBeforePost([](db::DataSet& record) {
        if (record.fieldByName("Total")->asFloat() > 100)
            throw db::Error("A total above 100 is refused.");
    });
    grid->setReadOnly(false);
    grid->setColumns({ui::GridColumn("TROVAnumber"), ui::GridColumn("LastName"), ui::GridColumn("Total")});
    testsupport::bringUp(*grid);
    testsupport::DialogScript script;
    const auto kept = [&](const char* step) {
        SCOPED_TRACE(step);
        QApplication::processEvents();
        EXPECT_EQ(table->state(), db::DataSetState::Edit);
        EXPECT_EQ(table->recNo(), 1);
        EXPECT_EQ(grid->currentIndex().row(), 0);
        EXPECT_EQ(grid->cellText(0, 2), "150") << "the typed text stays in its cell";
        EXPECT_EQ(raw("People.db", "select Total from records where TROVAnumber = '3'"), QStringList({"25.0"}));
    };

    script.expectMessage(ui::mtError, "A total above 100 is refused.");
    testsupport::typeIntoCell(*grid, 0, 2, "150");
    script.verify();
    kept("Return");

    script.expectMessage(ui::mtError, "A total above 100 is refused.");
    testsupport::clickCell(*grid, 2, 1);
    script.verify();
    kept("another row clicked");

    testsupport::pressKey(*grid, Qt::Key_Escape);
    EXPECT_EQ(table->state(), db::DataSetState::Browse);
    EXPECT_EQ(grid->cellText(0, 2), "25") << "Esc drops the change";

    // A grid may tell the reason its own way; the typed value mended posts.
    QStringList told;
    grid->setOnRefused([&told](const std::exception& reason) { told << QString::fromUtf8(reason.what()); });
    testsupport::typeIntoCell(*grid, 1, 2, "101");
    EXPECT_EQ(told, QStringList({"A total above 100 is refused."}));
    EXPECT_EQ(table->state(), db::DataSetState::Edit);
    EXPECT_EQ(grid->cellText(1, 2), "101");
    testsupport::typeIntoCell(*grid, 1, 2, "60", testsupport::CellEntry::DoubleClick);
    EXPECT_EQ(table->state(), db::DataSetState::Browse);
    EXPECT_EQ(raw("People.db", "select Total from records where TROVAnumber = '5'"), QStringList({"60.0"}));
    EXPECT_EQ(told.size(), 1);
}

// A value typed into an open editor and not yet entered: postEdit posts it as leaving the cell would,
// and a refused value (by the validator or by the table) keeps the editor open and the record unchanged.
TEST_F(DataGridTest, PostEditPostsTheOpenEditorOrKeepsItWhenRefused)
{
    grid->setReadOnly(false);
    grid->setColumns({ui::GridColumn("TROVAnumber"), ui::GridColumn("LastName"), ui::GridColumn("Total")});
    QStringList asked;
    grid->setOnValidate([&asked](const db::Field& field, const QVariant& value) {
        asked << field.fieldName() + "=" + value.toString();
        return value.toString() != "999";
    });
    grid->show();
    EXPECT_TRUE(grid->postEdit()) << "nothing typed: nothing to post";

    auto type = [this](int row, int column, const QString& text) {
        if (!text.isEmpty()) {
            testsupport::typeIntoCell(*grid, row, column, text, testsupport::CellEntry::Pending);
            return;
        }
        // The cell emptied: its editor opened with F2, the text selected and deleted.
        testsupport::clickCell(*grid, row, column);
        testsupport::pressKey(*grid, Qt::Key_F2);
        testsupport::pressKey(*grid, Qt::Key_A, Qt::ControlModifier);
        testsupport::pressKey(*grid, Qt::Key_Delete);
    };
    type(1, 2, "41");
    EXPECT_TRUE(grid->postEdit());
    EXPECT_EQ(raw("People.db", "select Total from records where TROVAnumber = '5'"), QStringList({"41.0"}));
    EXPECT_FALSE(grid->editing());

    type(0, 2, "999");
    EXPECT_FALSE(grid->postEdit());
    EXPECT_TRUE(grid->editing()) << "the typed text stays to be mended";
    EXPECT_EQ(raw("People.db", "select Total from records where TROVAnumber = '3'"), QStringList({"25.0"}));
    EXPECT_EQ(asked, QStringList({"Total=41", "Total=999"}));

    testsupport::DialogScript script;
    script.expectMessage(ui::mtError, "Field 'LastName' must have a value", ui::mrOk, testsupport::TextMatch::Prefix);
    type(0, 1, "");
    EXPECT_FALSE(grid->postEdit());
    script.verify();
    EXPECT_EQ(table->state(), db::DataSetState::Edit) << "kept in edit to be mended";
    EXPECT_EQ(raw("People.db", "select LastName from records where TROVAnumber = '3'"), QStringList({"Cole"}));
}

// Whatever the views say while a typed value is written: the editor and the grid must agree on it.
class ViewWarnings {
public:
    ViewWarnings() { previous_ = qInstallMessageHandler(&ViewWarnings::handle); }
    ~ViewWarnings() { qInstallMessageHandler(previous_); }
    static QStringList& seen()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (text.contains(QLatin1String("QAbstractItemView")) || text.contains(QLatin1String("editor")))
            seen() << text;
    }
    QtMessageHandler previous_ = nullptr;
};

// A value typed on any row is stored, in whatever order the rows are typed, by each way of entering a
// cell; the grid stays on the row typed, the data set ends in browse.
TEST_F(DataGridTest, TypedValueIsStoredOnEveryRow)
{
    grid->setReadOnly(false);
    using testsupport::CellEntry;
    struct Case {
        const char* name;
        int rows[3];
        CellEntry how;
    };
    const Case cases[] = {{"first to last, Return", {0, 1, 2}, CellEntry::Return},
                          {"last to first, Tab", {2, 1, 0}, CellEntry::Tab},
                          {"middle first, double click", {1, 2, 0}, CellEntry::DoubleClick}};
    const char* numbers[] = {"3", "5", "7"}; // the rows in key order
    int value = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewWarnings warnings;
        ViewWarnings::seen().clear();
        QStringList expected = raw("People.db", "select Total from records order by TROVAnumber");
        for (int row : c.rows) {
            ++value;
            testsupport::typeIntoCell(*grid, row, 3, QString::number(value), c.how);
            expected[row] = QString::number(value) + ".0";
            EXPECT_EQ(testsupport::storedRows(path("People.db"), "select Total from records order by TROVAnumber"),
                      expected)
                << "row " << row;
            if (c.how != CellEntry::Tab) { // Tab goes on to the next cell, on the next row
                EXPECT_EQ(table->recNo(), row + 1);
                EXPECT_EQ(table->fieldByName("TROVAnumber")->asString(), numbers[row]);
                EXPECT_EQ(grid->currentIndex(), grid->model()->index(row, 3));
            }
            EXPECT_EQ(grid->cellText(row, 3), QString::number(value));
        }
        if (c.how == CellEntry::Tab)
            testsupport::pressKey(*grid, Qt::Key_Escape);
        EXPECT_EQ(table->state(), db::DataSetState::Browse);
        EXPECT_FALSE(grid->editing());
        EXPECT_TRUE(ViewWarnings::seen().isEmpty()) << ViewWarnings::seen().join('\n').toStdString();
    }
}

// Typing the sort key moves the record: the grid follows it. Typing a value the filter drops takes the
// row out of the grid, and the grid stands where the cursor does.
TEST_F(DataGridTest, TypedKeyMovesTheRowAndAFilteredRowLeaves)
{
    grid->setReadOnly(false);
    ViewWarnings warnings;
    ViewWarnings::seen().clear();
    testsupport::typeIntoCell(*grid, 0, 0, "9"); // Cole 3 -> 9: the last row now
    EXPECT_EQ(testsupport::storedRows(path("People.db"), "select LastName from records order by TROVAnumber"),
              QStringList({"Avery", "Baker", "Cole"}));
    EXPECT_EQ(columnTexts(1), QStringList({"Avery", "Baker", "Cole"}));
    EXPECT_EQ(table->fieldByName("LastName")->asString(), "Cole");
    EXPECT_EQ(grid->currentIndex().row(), 2);

    table->setFilter("Total > 26");
    table->setFiltered(true);
    ASSERT_EQ(columnTexts(1), QStringList({"Avery", "Baker"}));
    testsupport::typeIntoCell(*grid, 1, 3, "20"); // Baker leaves the view
    EXPECT_EQ(testsupport::storedRows(path("People.db"), "select Total from records where LastName = 'Baker'"),
              QStringList({"20.0"}));
    EXPECT_EQ(columnTexts(1), QStringList({"Avery"}));
    EXPECT_EQ(grid->currentIndex().row(), table->recNo() - 1);
    testsupport::typeIntoCell(*grid, 0, 1, "Ames");
    EXPECT_EQ(testsupport::storedRows(path("People.db"), "select LastName from records where TROVAnumber = '5'"),
              QStringList({"Ames"}));
    EXPECT_TRUE(ViewWarnings::seen().isEmpty()) << ViewWarnings::seen().join('\n').toStdString();
}

TEST_F(DataGridTest, CellColoursComeFromTheCallbackForTheCellsRecord)
{
    colourCells(false);
    struct Case {
        int row;
        int column;
        bool selected;
        QColor background;
        QColor text;
    };
    const Case cases[] = {
        {0, 3, false, QColor(), QColor()},       // Cole 25
        {1, 3, false, QColor(Qt::yellow), QColor()}, // Avery 40
        {2, 3, false, QColor(Qt::yellow), QColor()}, // Baker 30
        {2, 3, true, QColor(), QColor()},        // selected: the grid's own colours
        {1, 1, false, QColor(), QColor(Qt::red)},
        {0, 1, false, QColor(), QColor()},
        {7, 1, false, QColor(), QColor()}, // no such row
    };
    for (const Case& c : cases) {
        const ui::CellColors colors = grid->cellColors(c.row, c.column, c.selected);
        EXPECT_EQ(colors.background, c.background) << c.row << "," << c.column;
        EXPECT_EQ(colors.text, c.text) << c.row << "," << c.column;
    }
}

TEST_F(DataGridTest, DrawsAlternatingRowsAndCallbackColours)
{
    grid->setOnCellAttribute([](const ui::GridCell& cell, ui::CellColors& colors) {
        if (!cell.selected && cell.field->fieldName() == "Total")
            colors.background = Qt::yellow;
    });
    grid->setRowHeight(19);
    grid->setColumns({{"LastName", "Name", 120}, {"Total", "Total", 60}});
    table->last(); // the selection away from the rows looked at
    grid->show();
    QApplication::processEvents();
    const QImage image = grid->viewport()->grab().toImage();
    // Row 0 has the base colour, row 1 the alternate light green; the Total cells are yellow.
    EXPECT_EQ(image.pixelColor(100, 19 / 2 + 2), grid->palette().color(QPalette::Base));
    EXPECT_EQ(image.pixelColor(100, 19 + 19 / 2), ui::bgrColor(ui::AlternateRowColor));
    EXPECT_EQ(image.pixelColor(150, 19 + 19 / 2), QColor(Qt::yellow));
}

// A cell drawn again comes from a picture of it: every cell must look as the style draws it, however many
// cells share its text (in a plain or an alternate row, selected, in its own colours or bold), and a cell
// whose text changed must not show the picture of the old one.
TEST_F(DataGridTest, CellsDrawnFromPicturesLookAsTheStyleDrawsThem)
{
    add(*table, "8", "Avery", "Ann", 30);
    add(*table, "9", "Avery-Montgomery-Fitzwilliam", "Ann", 25);
    colourCells(true);
    grid->setRowHeight(19);
    grid->setColumns({{"LastName", "Name", 90}, {"FirstName", "First", 60}, {"Total", "Total", 60}});
    grid->show();
    QApplication::processEvents();
    const auto drawn = [&](bool fromPictures) {
        ui::DataGrid::setCellPicturesKept(fromPictures);
        QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        grid->render(&image);
        return image;
    };
    struct Case {
        const char* what;
        int selectedRow;     // 1-based, as the cursor's record
        const char* renamed; // the second row's last name typed anew, or none
    };
    const Case cases[] = {
        {"the first row selected", 1, nullptr},
        {"a middle row selected", 3, nullptr},
        {"the last row selected", 5, nullptr},
        {"a text changed to one as long", 1, "Bvery"},
        {"a text changed to a long one", 1, "Avery-Montgomery-Fitzwilliam"},
    };
    for (const Case& c : cases) {
        if (c.renamed) {
            table->setRecNo(2);
            table->edit();
            table->fieldByName("LastName")->setAsString(QString::fromLatin1(c.renamed));
            table->post();
        }
        table->setRecNo(c.selectedRow);
        QApplication::processEvents();
        const QImage byStyle = drawn(false);
        const QImage first = drawn(true); // pictures made
        const QImage again = drawn(true); // pictures drawn
        EXPECT_TRUE(first == byStyle) << c.what << ": as the pictures are made";
        EXPECT_TRUE(again == byStyle) << c.what << ": from the pictures";
    }
    ui::DataGrid::setCellPicturesKept(true);
}

TEST_F(DataGridTest, ColumnsTitlesWidthsAndFill)
{
    grid->show();
    grid->setColumns({{"LastName", "Name", 0},
                      {"TROVAnumber", "No.", 0, Qt::AlignRight, false},
                      {"Total", "T", 50, Qt::AlignRight | Qt::AlignVCenter}});
    EXPECT_EQ(grid->shownTitles(), QStringList({"Name", "T"}));
    EXPECT_TRUE(grid->isColumnHidden(1));
    EXPECT_EQ(grid->columnWidth(2), 50);
    EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance("Avery"));
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);

    // Sized to contents: a longer name widens the column.
    const int before = grid->columnWidth(0);
    add(*table, "9", "Montgomery-Fitzwilliam", "Al");
    EXPECT_GT(grid->columnWidth(0), before);

    grid->setColumnShown("TROVAnumber", true);
    EXPECT_EQ(grid->shownTitles(), QStringList({"Name", "No.", "T"}));
    grid->setFieldWidth("TROVAnumber", 40);
    grid->setFieldWidth("LastName", 100);

    // Filling: the widths grow in proportion and end at the grid's edge.
    grid->setFillWidth(true);
    grid->resize(600, 200);
    QApplication::processEvents();
    const int room = grid->viewport()->width();
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), room);
    EXPECT_NEAR(double(grid->columnWidth(0)) / grid->columnWidth(2), 2.0, 0.1);

    // Filling never narrows; fitting narrows too, so that a grid without a scroll bar shows every column.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->resize(120, 200);
    QApplication::processEvents();
    EXPECT_GT(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), grid->viewport()->width());
    grid->setFitWidth(true);
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), grid->viewport()->width());
    // Fitting takes the room first from what columns have beyond their titles and texts: with room for
    // the texts but not for the given widths, the long name stays whole and "T" gives up its spare.
    const int needs = grid->contentsWidth(0) + grid->contentsWidth(1) + grid->contentsWidth(2);
    ASSERT_LT(grid->contentsWidth(2), 50);
    grid->resize(grid->width() - grid->viewport()->width() + needs + 10, 200);
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), grid->viewport()->width());
    EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance("Montgomery-Fitzwilliam"));
    EXPECT_LT(grid->columnWidth(2), 50);
    EXPECT_GE(grid->columnWidth(2), grid->contentsWidth(2));

    // A grid out of sight sizes its columns to their contents when it is shown.
    ui::DataGrid hidden;
    hidden.setDataSource(source.get());
    hidden.setColumns({{"LastName"}});
    hidden.show();
    EXPECT_GE(hidden.columnWidth(0), hidden.fontMetrics().horizontalAdvance("Montgomery-Fitzwilliam"));
}

TEST_F(DataGridTest, TitleColoursFollowTheFieldAndAreDrawn)
{
    const auto titleColor = [this](const char* field) {
        return grid->model()->headerData(grid->columnOf(field), Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
    };
    // Set before the columns exist, then kept as the columns change order and the table reopens.
    grid->setTitleColor("lastname", Qt::red);
    grid->setColumns({{"TROVAnumber", "No."}, {"LastName", "Name"}});
    EXPECT_EQ(titleColor("LastName"), QColor(Qt::red));
    EXPECT_FALSE(titleColor("TROVAnumber").isValid());
    grid->setColumns({{"LastName", "Name"}, {"TROVAnumber", "No."}});
    table->close();
    table->open();
    EXPECT_EQ(titleColor("LastName"), QColor(Qt::red));

    // Only the coloured title is drawn red; clearing gives the header its own colour back.
    grid->show();
    QApplication::processEvents();
    const auto redPixels = [this](const char* field) {
        QHeaderView* header = grid->horizontalHeader();
        const int column = grid->columnOf(field);
        const QImage image = header->grab(QRect(header->sectionViewportPosition(column), 0,
                                                header->sectionSize(column), header->height()))
                                 .toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    EXPECT_GT(redPixels("LastName"), 0);
    EXPECT_EQ(redPixels("TROVAnumber"), 0);
    grid->setTitleColor("LastName", QColor());
    EXPECT_FALSE(titleColor("LastName").isValid());
    EXPECT_EQ(redPixels("LastName"), 0);
}

TEST_F(DataGridTest, FollowsAQueryReopenedWithOtherSql)
{
    db::Query query(database.get());
    query.setSql("select * from People where (Total >= 30) order by Total DESC");
    query.open();
    source->setDataSet(&query);
    EXPECT_EQ(columnTexts(1), QStringList({"Avery", "Baker"}));
    query.close();
    query.setSql("select * from People order by LastName");
    query.open();
    EXPECT_EQ(columnTexts(1), QStringList({"Avery", "Baker", "Cole"}));
    testsupport::DialogScript script;
    script.expectMessage(ui::mtError, "is read-only", ui::mrOk, testsupport::TextMatch::Contains);
    grid->setReadOnly(false);
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, 1), "X")) << "a query is read-only";
    script.verify();
}

TEST_F(DataGridTest, NavigatorMovesTheCursorAndReportsTheClick)
{
    ui::DataNavigator navigator;
    navigator.setDataSource(source.get());
    QList<ui::DataNavigator::Button> clicks;
    QObject::connect(&navigator, &ui::DataNavigator::clicked, [&](ui::DataNavigator::Button b) { clicks << b; });
    struct Step {
        ui::DataNavigator::Button button;
        int recNo;
    };
    const Step steps[] = {{ui::DataNavigator::Last, 3},  {ui::DataNavigator::Prior, 2}, {ui::DataNavigator::Prior, 1},
                          {ui::DataNavigator::Prior, 1}, {ui::DataNavigator::Next, 2},  {ui::DataNavigator::First, 1}};
    for (const Step& step : steps) {
        navigator.button(step.button)->click();
        EXPECT_EQ(table->recNo(), step.recNo);
        EXPECT_EQ(grid->currentIndex().row(), step.recNo - 1);
    }
    EXPECT_EQ(clicks.size(), 6);

    table->close();
    navigator.click(ui::DataNavigator::Next); // a closed data set: nothing moves, nothing fails
    EXPECT_EQ(clicks.size(), 7);
}

// The editing buttons: hidden until asked for; Delete asks first and deletes only on OK; Edit, Post and
// Cancel work the record as their names say.
TEST_F(DataGridTest, NavigatorEditingButtonsAskBeforeDeleting)
{
    ui::DataNavigator navigator;
    navigator.setDataSource(source.get());
    navigator.show();
    EXPECT_FALSE(navigator.button(ui::DataNavigator::Delete)->isVisible());
    navigator.setEditButtons(true);
    EXPECT_TRUE(navigator.button(ui::DataNavigator::Delete)->isVisible());

    testsupport::DialogScript script;
    table->first(); // Cole
    script.expectMessage(ui::mtConfirmation, "Delete record?", ui::mrCancel);
    navigator.click(ui::DataNavigator::Delete);
    script.expectMessage(ui::mtConfirmation, "Delete record?", ui::mrOk);
    navigator.click(ui::DataNavigator::Delete);
    script.verify();
    EXPECT_EQ(raw("People.db", "select LastName from records order by TROVAnumber"), QStringList({"Avery", "Baker"}));

    navigator.click(ui::DataNavigator::Edit);
    EXPECT_EQ(table->state(), db::DataSetState::Edit);
    table->fieldByName("LastName")->setAsString("Zed");
    navigator.click(ui::DataNavigator::Cancel);
    EXPECT_EQ(table->state(), db::DataSetState::Browse);
    navigator.click(ui::DataNavigator::Edit);
    table->fieldByName("LastName")->setAsString("Ames");
    navigator.click(ui::DataNavigator::Post);
    EXPECT_EQ(raw("People.db", "select LastName from records order by TROVAnumber"), QStringList({"Ames", "Baker"}));

    table->emptyTable();
    navigator.click(ui::DataNavigator::Delete); // nothing to delete: no question
}

} // namespace
