/*
 * Imports a file's rows into a table, with a wizard in front of a function that does the writing
 * and can run without it. The wizard keeps the target's writable fields in fields_, and row i of
 * the mapping grid, entry i of mapping() and column i in importRecords all mean the same field.
 * Execute reads the file and passes rows, mapping, keys and reading notes to importRecords, which
 * checks everything, asks the user about altered text, and only then opens a transaction. The
 * table and any source columns should be set before a preset is applied, since both reset the
 * mapping.
 */
#include "platform/ui/SMIWizardDlg.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace ui {

namespace {

const QString mappingSection = QStringLiteral("Mapping");
// Same order as the entries of the Delimiter box, because chosenDelimiter() uses the box's index
// here.
const char delimiters[] = {',', ';', '\t'};

// Joins the values with a control character, so that "a","bc" and "ab","c" stay different keys. An
// invalid value and an empty string give the same text.
QString keyText(const QVariantList& values)
{
    QStringList parts;
    for (const QVariant& v : values)
        parts << (v.isValid() ? v.toString() : QString());
    return parts.join(QChar(0x1f));
}

QString rowError(int row, const QString& reason) { return QStringLiteral("Row %1: %2").arg(row).arg(reason); }

// A field's column of the file. The wheel over the list scrolls the list: a box takes it only once the
// user has clicked or tabbed into it, so that no mapping changes under a pointer passing over it.
class MappingBox : public QSpinBox {
public:
    explicit MappingBox(QWidget* parent) : QSpinBox(parent)
    {
        // StrongFocus leaves out focus by wheel; with it, the first turn of the wheel would
        // already make hasFocus() true.
        setFocusPolicy(Qt::StrongFocus);
        setRange(0, 999);
        // The special text is shown at the minimum of the range, so 0 reads as "(not imported)".
        setSpecialValueText(QStringLiteral("(not imported)"));
    }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (hasFocus()) {
            QSpinBox::wheelEvent(event);
            return;
        }
        // On to the list's scroll bar, as the list does with a wheel over its own cells.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* list = qobject_cast<QAbstractScrollArea*>(w)) {
                // The larger movement picks the bar: (0, 120) goes to the vertical one, (120, 0)
                // to the horizontal one, and a tie to the vertical one.
                const QPoint delta = event->angleDelta();
                QCoreApplication::sendEvent(std::abs(delta.x()) > std::abs(delta.y()) ? list->horizontalScrollBar()
                                                                                       : list->verticalScrollBar(),
                                            event);
                return;
            }
        // With no scroll area above the box, the event is left for the parent widget.
        event->ignore();
    }
};

QString columnText(int column)
{
    return column > 0 ? QStringLiteral("column %1").arg(column) : QStringLiteral("(not imported)");
}

} // namespace

// Works in four steps: collect the table's keys, check and convert all rows, ask about changed
// text, write. The order matters, because the first three write nothing and can stop the import by
// a throw or a No. The mapping counts only fields that are not calculated, as the wizard's list
// does.
ImportOutcome importRecords(db::Table& target, const QList<QStringList>& rows, const QList<int>& mapping,
                            const QStringList& keyFields, const QStringList& requiredFields, const QStringList& readNotes)
{
    QList<db::ColumnDef> columns;
    for (int i = 0; i < target.fieldCount(); ++i) {
        const db::Field* field = target.field(i);
        // Calculated fields take no value from a file. Leaving them out here must match
        // setDataSet(), or the entries of mapping would shift to other fields.
        if (!field->calculated())
            columns << db::ColumnDef{field->fieldName(), field->dataType(), field->size()};
    }
    // Positions within columns, not within the target's fields; the two differ once a calculated
    // field comes before another.
    QList<int> keySlots, requiredSlots;
    for (int i = 0; i < columns.size(); ++i) {
        if (keyFields.contains(columns[i].name, Qt::CaseInsensitive))
            keySlots << i;
        if (requiredFields.contains(columns[i].name, Qt::CaseInsensitive))
            requiredSlots << i;
    }
    // Used for the table's records and the file's rows alike, so both sides are compared in the
    // same text form.
    auto keyOf = [&keySlots](const QVariantList& values) {
        QVariantList key;
        for (int slot : keySlots)
            key << values.value(slot);
        return keyText(key);
    };

    // The keys the table holds, whatever its filter shows.
    QHash<QString, int> known;
    {
        const bool wasFiltered = target.filtered();
        const db::Bookmark mark = target.bookmark();
        // With the filter on, a hidden record with the same key would be missed and its row added
        // a second time.
        target.setFiltered(false);
        for (target.first(); !target.eof(); target.next()) {
            QVariantList values;
            for (const db::ColumnDef& column : columns)
                values << target.fieldByName(column.name)->value();
            // The hash serves as a set here; the stored 0 is not read.
            known.insert(keyOf(values), 0);
        }
        // The filter is put back before the bookmark is tested, so the test applies to the records
        // the caller will see again.
        target.setFiltered(wasFiltered);
        if (mark.isValid() && target.bookmarkValid(mark))
            target.gotoBookmark(mark);
    }

    // Every row is checked before the first is written.
    ImportOutcome outcome;
    QStringList notes = readNotes;
    QList<std::pair<int, QVariantList>> added; // row number, values
    // Maps each new key to the row that brought it first, for the message about a second one.
    QHash<QString, int> inFile;
    for (int r = 0; r < rows.size(); ++r) {
        const int rowNumber = r + 1;
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i) {
            // A mapping shorter than the columns yields 0 here, which leaves the remaining fields
            // blank.
            const int source = mapping.value(i);
            const QString text =
                source > 0 ? importedText(
                                 rows[r].value(source - 1), columns[i],
                                 [&] {
                                     return QStringLiteral("Row %1, column %2 (%3)").arg(rowNumber).arg(source).arg(columns[i].name);
                                 },
                                 notes)
                           : QString();
            try {
                values << exchangeValue(text, columns[i]);
            } catch (const db::Error& error) {
                // Adds the row number, counted from 1, to the conversion message; the throw ends
                // the import at the first bad row, before any write.
                throw db::Error(rowError(rowNumber, error.message()));
            }
        }
        // Comes before the key test, so a row whose record the table already holds must still fill
        // its required fields.
        for (int slot : requiredSlots)
            if (!values[slot].isValid())
                throw db::Error(rowError(rowNumber, QStringLiteral("%1 is empty.").arg(columns[slot].name)));
        const QString key = keyOf(values);
        // The table is asked before the file's own keys. If the table holds key 7 and the file
        // gives 7 twice, both rows count as unchanged; if the table lacks it, the second is
        // refused as a duplicate. Without key fields all keys would be the same empty text, hence
        // the test of keySlots.
        if (!keySlots.isEmpty() && known.contains(key)) {
            ++outcome.unchanged;
            continue;
        }
        if (!keySlots.isEmpty()) {
            if (inFile.contains(key))
                throw db::Error(rowError(rowNumber, QStringLiteral("the same %1 as row %2.")
                                                         .arg(columns[keySlots.first()].name)
                                                         .arg(inFile.value(key))));
            inFile.insert(key, rowNumber);
        }
        // The row number travels with the values, because skipped rows make the position in added
        // differ from the row in the file.
        added << std::pair{rowNumber, values};
    }

    // What the import changes of the file's text, the user decides on before anything is written.
    if (!confirmImportChanges(notes))
        return {};
    // Opened only now, so no transaction is held while the user is being asked.
    db::Transaction transaction(target.database());
    for (const auto& [rowNumber, values] : added) {
        target.append();
        for (int i = 0; i < columns.size(); ++i)
            target.fieldByName(columns[i].name)->setValue(values[i]);
        try {
            // The table can still refuse a record that passed the checks above.
            target.post();
        } catch (const db::Error& error) {
            // Drops the record being appended before the error goes on; the throw then leaves the
            // function without reaching commit().
            target.cancel();
            throw db::Error(rowError(rowNumber, error.message()));
        }
    }
    transaction.commit();
    outcome.added = int(added.size());
    // Set only after the commit. It is also true when no row was new, with added at 0.
    outcome.ran = true;
    return outcome;
}

TSMIWizardDlg::TSMIWizardDlg(QWidget* parent)
    : ExchangeWizard(QStringLiteral("SMIWizardDlg1"), QStringLiteral("Import Wizard"), parent)
{
    for (ImportFormat format : importFormats())
        FormatList->addItem(importFormatName(format));
    // Done before the signal is connected below, so this first selection does not count as the
    // user's choice.
    FormatList->setCurrentRow(0);
    formatPage()->insertWidget(0, new QLabel(QStringLiteral("Import records from:"), this));
    auto* delimiterRow = new QHBoxLayout;
    Delimiter = new QComboBox(this);
    Delimiter->setObjectName(QStringLiteral("Delimiter"));
    Delimiter->addItems({QStringLiteral("Comma"), QStringLiteral("Semicolon"), QStringLiteral("Tab")});
    delimiterRow->addWidget(new QLabel(QStringLiteral("Fields of a text file are separated by:"), this));
    delimiterRow->addWidget(Delimiter);
    delimiterRow->addStretch(1);
    filePage()->addLayout(delimiterRow);
    filePage()->addWidget(new QLabel(QStringLiteral("Every row is checked first; a row that is refused is named "
                                                    "and nothing is imported."),
                                     this));
    filePage()->addStretch(1);
    MappingGrid = new QTableWidget(this);
    MappingGrid->setObjectName(QStringLiteral("MappingGrid"));
    MappingGrid->setColumnCount(2);
    MappingGrid->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Column of the file")});
    MappingGrid->horizontalHeader()->setStretchLastSection(true);
    MappingGrid->verticalHeader()->hide();
    fieldsPage()->addWidget(new QLabel(QStringLiteral("Each field takes the column of the file given here:"), this));
    fieldsPage()->addWidget(MappingGrid);

    QVBoxLayout* summary = addPage(QStringLiteral("SummaryPage"), QStringLiteral("check and import"));
    SummaryText = new QLabel(this);
    SummaryText->setObjectName(QStringLiteral("SummaryText"));
    SummaryText->setWordWrap(true);
    SummaryGrid = new QTableWidget(this);
    SummaryGrid->setObjectName(QStringLiteral("SummaryGrid"));
    SummaryGrid->setColumnCount(2);
    SummaryGrid->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Takes")});
    SummaryGrid->horizontalHeader()->setStretchLastSection(true);
    SummaryGrid->verticalHeader()->hide();
    SummaryGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    summary->addWidget(SummaryText);
    summary->addWidget(SummaryGrid);
    summary->addWidget(new QLabel(QStringLiteral("Finish imports the file as shown here."), this));

    // A format the user picks (or a preset gives) stays; otherwise the format follows the file's kind.
    connect(FormatList, &QListWidget::currentRowChanged, this, [this] {
        // Row changes made by followFileKind() arrive here too; the flag keeps them from being
        // taken for a choice, which would stop the format from following the next file name.
        if (!settingFormat_)
            formatChosen_ = true;
    });
    connect(FileName, &QLineEdit::textChanged, this, [this] { followFileKind(); });
}

// Anything not ending in ".xml", in either case, counts as text: "DATA.XML" selects XML,
// "data.csv" and "data" select text. An empty name changes nothing.
void TSMIWizardDlg::followFileKind()
{
    if (formatChosen_)
        return;
    const QString path = FileName->text().trimmed();
    if (path.isEmpty())
        return;
    const ImportFormat format =
        path.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ? ImportFormat::Xml : ImportFormat::Text;
    settingFormat_ = true;
    FormatList->setCurrentRow(int(importFormats().indexOf(format)));
    settingFormat_ = false;
}

void TSMIWizardDlg::pageShown(int index)
{
    // Pages count from 0, so 3 is the summary page added after the three that this class fills
    // through formatPage(), filePage() and fieldsPage().
    if (index == 3)
        fillSummary();
}

// Built anew from the controls each time the page is shown, so changes made after going back
// appear.
void TSMIWizardDlg::fillSummary()
{
    const QString path = FileName->text().trimmed();
    // Both values go into one arg() call, so a "%1" or "%2" within the file name is not replaced.
    QString text = QStringLiteral("Format: %1. File: %2.")
                       .arg(importFormatName(chosenFormat()),
                            path.isEmpty() ? QStringLiteral("(none chosen)") : QDir::toNativeSeparators(path));
    if (chosenFormat() == ImportFormat::Text)
        text += QStringLiteral(" Fields separated by: %1.").arg(Delimiter->currentText());
    SummaryText->setText(text);
    const QList<int> columns = mapping();
    SummaryGrid->setRowCount(int(fields_.size()));
    for (int i = 0; i < fields_.size(); ++i) {
        SummaryGrid->setItem(i, 0, new QTableWidgetItem(fields_[i]));
        SummaryGrid->setItem(i, 1, new QTableWidgetItem(columnText(columns.value(i))));
    }
}

// Takes a new list of writable fields and proposes their mapping afresh, replacing columns set by
// hand. A null table leaves no fields, and Execute() then imports nothing.
void TSMIWizardDlg::setDataSet(db::Table* target)
{
    target_ = target;
    fields_.clear();
    if (target_)
        for (int i = 0; i < target_->fieldCount(); ++i)
            if (!target_->field(i)->calculated())
                fields_ << target_->field(i)->fieldName();
    fillMapping();
}

void TSMIWizardDlg::setSourceColumns(const QStringList& fields)
{
    sourceColumns_ = fields;
    fillMapping();
}

void TSMIWizardDlg::fillMapping()
{
    // The rows and their editors are made when the fields change, once; otherwise only the proposal is
    // put in the editors there are.
    bool same = MappingGrid->rowCount() == fields_.size();
    // Compares names in order, so the same fields in another order also rebuild the rows.
    for (int i = 0; same && i < fields_.size(); ++i)
        same = MappingGrid->item(i, 0) && MappingGrid->item(i, 0)->text() == fields_[i];
    if (!same) {
        MappingGrid->clearContents();
        MappingGrid->setRowCount(int(fields_.size()));
        for (int i = 0; i < fields_.size(); ++i) {
            auto* name = new QTableWidgetItem(fields_[i]);
            // Enabled only: the name can be read but not selected or edited, as setMapping() and
            // the presets go by fields_.
            name->setFlags(Qt::ItemIsEnabled);
            MappingGrid->setItem(i, 0, name);
            auto* column = new MappingBox(MappingGrid->viewport());
            column->setObjectName(QStringLiteral("Column_") + fields_[i]);
            MappingGrid->setCellWidget(i, 1, column);
        }
    }
    // indexOf gives -1 for a field the source lacks, which plus 1 becomes 0, not imported. With
    // source columns "Name","City", the field City gets 1 + 1 = 2.
    for (int i = 0; i < fields_.size(); ++i)
        setMapping(fields_[i], sourceColumns_.isEmpty() ? i + 1 : int(sourceColumns_.indexOf(fields_[i])) + 1);
}

// The cast relies on fillMapping() having put a spin box into column 1 of each row.
QList<int> TSMIWizardDlg::mapping() const
{
    QList<int> out;
    for (int i = 0; i < MappingGrid->rowCount(); ++i)
        out << static_cast<const QSpinBox*>(MappingGrid->cellWidget(i, 1))->value();
    return out;
}

// An unknown field is ignored, and the box limits the column to 0 through 999.
void TSMIWizardDlg::setMapping(const QString& field, int column)
{
    const qsizetype row = fields_.indexOf(field);
    if (row >= 0)
        static_cast<QSpinBox*>(MappingGrid->cellWidget(int(row), 1))->setValue(column);
}

// Falls back to text when no row is selected.
ImportFormat TSMIWizardDlg::chosenFormat() const
{
    const int row = FormatList->currentRow();
    const QList<ImportFormat> formats = importFormats();
    return row >= 0 && row < formats.size() ? formats[row] : ImportFormat::Text;
}

char TSMIWizardDlg::chosenDelimiter() const
{
    const int index = Delimiter->currentIndex();
    return index >= 0 && index < int(sizeof delimiters) ? delimiters[index] : ',';
}

// Returns an outcome with ran false when the wizard is cancelled, no table is set or no file is
// named. Errors from reading or from importRecords pass through to the caller.
ImportOutcome TSMIWizardDlg::Execute()
{
    // Forgets the choice of an earlier run, so that the format follows the file name again,
    // beginning with the name already entered.
    formatChosen_ = false;
    followFileKind();
    restart();
    if (ShowModal(*this) != mrOk || !target_)
        return {};
    const QString path = FileName->text().trimmed();
    if (path.isEmpty()) {
        MessageDlg(QStringLiteral("Please choose the file to import."), mtWarning, mbOK);
        return {};
    }
    BusyCursor busy;
    QStringList notes;
    const QList<QStringList> rows = readImportFile(chosenFormat(), path, chosenDelimiter(), &notes);
    // The busy cursor ends here because importRecords may put a question to the user.
    busy.restore();
    return importRecords(*target_, rows, mapping(), keyFields_, requiredFields_, notes);
}

void TSMIWizardDlg::writePreset(IniFile& preset) const
{
    // Stored as the entry's text rather than its index, so readPreset() finds it by name.
    preset.WriteString(QStringLiteral("Preset"), QStringLiteral("Delimiter"), Delimiter->currentText());
    const QList<int> columns = mapping();
    for (int i = 0; i < fields_.size(); ++i)
        preset.WriteInteger(mappingSection, fields_[i], columns.value(i));
}

void TSMIWizardDlg::readPreset(const IniFile& preset)
{
    const int delimiter =
        Delimiter->findText(preset.ReadString(QStringLiteral("Preset"), QStringLiteral("Delimiter"), QString()));
    // A name not in the list gives -1, and the present delimiter stays.
    if (delimiter >= 0)
        Delimiter->setCurrentIndex(delimiter);
    // The present mapping is the default for each field, so a field the preset lacks keeps its
    // column.
    const QList<int> columns = mapping();
    for (int i = 0; i < fields_.size(); ++i)
        setMapping(fields_[i], preset.ReadInteger(mappingSection, fields_[i], columns.value(i)));
}

void TSMIWizardDlg::browse()
{
    FileDialogOptions options;
    options.title = QStringLiteral("Import from");
    options.fileName = FileName->text();
    options.filter = chosenFormat() == ImportFormat::Xml ? QStringLiteral("XML files|*.xml")
                                                         : QStringLiteral("Text files|*.csv;*.txt|All files|*.*");
    const QString path = GetOpenFileName(options, this);
    // Setting the name fires textChanged, through which the format may follow the new file.
    if (!path.isEmpty())
        FileName->setText(path);
}

} // namespace ui
