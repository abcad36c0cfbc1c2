/*
 * Shows a generated report in a window with zoom, paging, printing and saving, and holds the file
 * naming and export rules behind its save buttons. A report is either a single one or a composite,
 * whose pages are split into named sections; the output mode picks which sections belong to it and
 * in what order. That member list drives both the PDF copy, which joins the sections into one
 * file, and the other formats, which write one file per section. The window takes its output mode
 * once, when it is built, and resets the shared one when it closes. Pages and progress arrive by
 * signals from the printer, which may also be null or be destroyed before the window.
 */
#include "results/windows/CustomPrev.h"

#include "platform/report/Export.h"
#include "platform/report/PreviewControl.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Icons.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace preview {

// Makes a title usable as a Windows file name, whatever the platform. For example "A/B: 1."
// becomes "A_B_ 1": the slash and the colon turn into underscores and the final dot is dropped.
QString safeFileName(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    // Windows does not keep dots and spaces at the end of a name, so the name is cut here to what
    // would be stored.
    while (!out.isEmpty() && (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' '))))
        out.chop(1);
    out = out.trimmed();
    if (out.isEmpty() || out == QStringLiteral(".."))
        return QStringLiteral("Unknown");
    // Device names are reserved on Windows even with an extension, in upper or lower case:
    // "con.txt" becomes "_con.txt", while "console" does not match and stays.
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(out).hasMatch())
        out.prepend(QLatin1Char('_'));
    return out;
}

// A single report is named after its title, a composite after its mode. The mode is ignored for a
// single report, and the title counts for a composite only when it ends in a residency.
QString pdfFileName(bool composite, quint8 mode, const QString& title)
{
    if (!composite)
        return safeFileName(title) + QStringLiteral(".pdf");
    switch (mode) {
    case AggregateMode:
        // A State match's two composites: "Aggregates (In State)" and "Aggregates (Out of State)".
        for (const QLatin1String residency : {QLatin1String(" (In State)"), QLatin1String(" (Out of State)")})
            if (title.endsWith(residency))
                return QStringLiteral("Aggregate Scores") + residency + QStringLiteral(".pdf");
        return QStringLiteral("Aggregate Scores.pdf");
    case StandingsMode: return QStringLiteral("Standings Report.pdf");
    case NewsMode: return QStringLiteral("TROVA news Report.pdf");
    default: return QStringLiteral("Unknown.pdf");
    }
}

// Without an open match folder the copy goes beside the program.
QString pdfFolder(const QString& matchFolder)
{
    return matchFolder.isEmpty() ? ui::programFolder() : matchFolder;
}

// Writes without asking for a name, and returns the path written. The name depends only on title
// and mode, so a second copy of the same report goes to the same path.
QString writePdfCopy(const report::ReportPrinter& printer, quint8 mode, const QString& matchFolder)
{
    // A composite's printer has no title; the document it generated keeps the composite's own, which
    // names the residency of each of a State match's aggregate composites.
    const QString title = printer.isComposite() ? printer.pages().title : printer.title();
    const QString path = QDir(pdfFolder(matchFolder)).filePath(pdfFileName(printer.isComposite(), mode, title));
    // A single report goes out whole, with no sections to choose or reorder.
    if (!printer.isComposite()) {
        report::writePdf(path, printer.pages());
        return path;
    }
    report::PageModel copy;
    // The outer loop runs over the mode's list, so the pages follow that order and not the order
    // of the printer's sections. Sections not in the list are left out, and a listed member with
    // no section adds nothing.
    for (const QString& member : pdfMembers(mode))
        for (const report::Section& s : printer.pages().sections)
            if (s.name == member) {
                copy.appendSection(member, printer.pages().section(s));
                // Takes the first section of that name only, so no member is copied twice.
                break;
            }
    report::writePdf(path, copy);
    return path;
}

// The name proposed in the save dialog, without an extension. A title wins over everything else; a
// single report without one proposes no name.
QString defaultSaveName(bool composite, quint8 mode, const QString& title, const QString& matchFolder)
{
    if (!title.isEmpty())
        return safeFileName(title);
    if (!composite)
        return {};
    switch (mode) {
    case AggregateMode: return QStringLiteral("AGGREGATE");
    // Proposes the last part of the match folder's path: "C:\Matches\Spring\" becomes
    // "C:/Matches/Spring/", loses its final slash and gives "Spring". A path with no slash is used
    // whole, because lastIndexOf then gives -1 and the part starts at 0.
    case StandingsMode: {
        QString folder = matchFolder;
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        return folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
    }
    case NewsMode: return QStringLiteral("TROVA news");
    default: return {};
    }
}

// The filter index counts from 1, as the save dialog gives it, and is clamped so that the lookup
// stays inside the list.
QString withDefaultExtension(const QString& path, int filterIndex)
{
    // Any dot in the file name counts as an extension, so "Match 1.5" is left unchanged. Dots in
    // the folder names are not looked at.
    if (QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    const auto& filters = report::saveFilters();
    const report::SaveFilter& f = filters[size_t(std::clamp(filterIndex, 1, int(filters.size())) - 1)];
    return path + f.pattern.mid(1); // "*.RTF" gives ".RTF"
}

namespace {
// The members each composite shows, in the order it shows them: the Fifth Scale aggregates among the
// aggregates, and the header page first in the match reports.
const QStringList aggregateMembers = {"AggReport", "Agg4Report", "STAggReport",   "HSAggsRpt",
                                      "FSAggsRpt", "FPAggsRpt",  "IronMAggReport"};
// The place in these lists is also the number in the saved part's file name, so inserting or
// moving an entry renumbers the files of later saves. Unlike the aggregate list, this one has no
// FSAggsRpt.
const QStringList standingsMembers = {"MWhdr2R",     "IMWFooter", "IMWDetail", "IMLrept",
                                      "IMSrept",     "IMJrept",   "AggReport", "Agg4Report",
                                      "STAggReport", "HSAggsRpt", "FPAggsRpt", "IronMAggReport"};
bool isMatchReport(quint8 mode)
{
    return mode == StandingsMode || mode == NewsMode;
}
} // namespace

// The standings and the news share one list. Any other mode gives an empty list, and loops over it
// do nothing.
QStringList pdfMembers(quint8 mode)
{
    return mode == AggregateMode ? aggregateMembers : isMatchReport(mode) ? standingsMembers : QStringList();
}

// Numbers the members from 1 by their place in the list, whether or not the report holds pages for
// them.
std::vector<SavePart> saveParts(quint8 mode)
{
    const QStringList list = pdfMembers(mode);
    std::vector<SavePart> parts;
    for (int i = 0; i < list.size(); ++i)
        parts.push_back({i + 1, list.at(i)});
    return parts;
}

// Exports in the format of the chosen filter. The native format and a single report give one file
// at the given path; a composite in any other format gives one file per member, and for RTF these
// are joined afterwards.
void saveReport(const report::ReportPrinter& printer, quint8 mode, bool hasBB, const QString& path, int filterIndex)
{
    const auto& filters = report::saveFilters();
    // An index outside the list falls back to the first filter, unlike withDefaultExtension, which
    // takes the nearest one.
    if (filterIndex < 1 || filterIndex > int(filters.size()))
        filterIndex = 1;
    const report::ExportKind kind = filters[size_t(filterIndex - 1)].kind;
    const report::PageModel& pages = printer.pages();
    // Tested before the composite case, because this format is not split into parts.
    if (kind == report::ExportKind::SavedReport) {
        // A composite is saved this way as one file holding all its pages.
        printer.save(path);
        return;
    }
    if (!printer.isComposite()) {
        report::exportTo(kind, path, pages);
        return;
    }
    // One file per member the preview shows, numbered by the member's place in the mode's list.
    const QFileInfo chosen(path);
    const QString fileName = chosen.fileName();
    // Splits at the last dot, so "May.2.RTF" gives the base "May.2" and the extension ".RTF", and
    // its first part is named "May.2-part1.RTF".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? fileName.mid(dot) : QString();
    const QString base = dot >= 0 ? fileName.left(dot) : fileName;
    const QDir folder = chosen.absoluteDir();
    // Keeps the pages of each part as well as its path, since the join below is built from the
    // page models and not by reading the files back.
    std::vector<std::pair<QString, report::PageModel>> written;
    for (const SavePart& part : saveParts(mode)) {
        const QString partPath = folder.filePath(
            QStringLiteral("%1-part%2%3").arg(base).arg(part.number).arg(extension));
        // Removed before the checks that may skip this member, so a part left by an earlier save
        // under the same name does not pass for one of this save.
        QFile::remove(partPath);
        // Outside the aggregate composite, HSAggsRpt is saved only when hasBB is set. Its number
        // stays unused: in a standings save part 10 is then absent and FPAggsRpt is still part 11.
        if (part.member == QLatin1String("HSAggsRpt") && mode != AggregateMode && !hasBB)
            continue;
        for (const report::Section& s : pages.sections)
            if (s.name == part.member) {
                report::PageModel member = pages.section(s);
                report::exportTo(kind, partPath, member);
                // The model is moved into the list, so it must not be used after this line; the
                // export comes first for that reason.
                written.emplace_back(partPath, std::move(member));
                break;
            }
    }
    // The RTF join: the parts of this save, in part order, as one document of the chosen name.
    if (extension == QLatin1String(".RTF") && kind == report::ExportKind::Rtf) {
        // The pointers refer into the elements of written, which must not grow or shrink until
        // writeRtf has returned.
        std::vector<const report::PageModel*> models;
        for (const auto& w : written)
            models.push_back(&w.second);
        report::writeRtf(path, models);
        // The parts only served the join, so a joined save leaves the one file of the chosen name.
        for (const auto& w : written)
            QFile::remove(w.first);
    }
}

} // namespace preview

// ---- the window ----

namespace {

// Each button tells what it does by its hint and a picture of its own; the close button also by its
// caption.
QToolButton* addButton(QToolBar* bar, const char* name, const QString& hint, const QIcon& icon,
                       const QString& text = {})
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setIcon(icon);
    // A tool button shows its icon alone by default, so a caption needs the style changed to
    // become visible.
    if (!text.isEmpty()) {
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    bar->addWidget(b);
    return b;
}

void addSeparator(QToolBar* bar, const char* name)
{
    // A separator in a tool bar is an action and not a widget, so the name goes on the action.
    bar->addSeparator()->setObjectName(QLatin1String(name));
}

} // namespace

// The owner is the parent, but the window flag makes this a window of its own. It shows the
// printer's pages without copying them, and the printer may be null, in which case the preview
// stays empty.
TCustomPreview::TCustomPreview(QWidget* owner, report::ReportPrinter* printer)
    : QWidget(owner, Qt::Window),
      ReportPrinter(printer)
{
    setObjectName(QStringLiteral("CustomPreview"));
    // Closing deletes the window, so a pointer to it must not be used after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Report Preview"));
    // Read now because the shared mode may be reset or changed while this window is open; the save
    // and PDF buttons use this copy.
    if (printer && printer->isComposite())
        OutputMode_ = preview::currentOutputMode();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    addSeparator(ToolBar1, "ToolButton1");
    QStyle* st = ToolBar1->style();
    const QColor zoomColour(30, 90, 140), printColour(70, 70, 80);
    ToolButton2 = addButton(ToolBar1, "ToolButton2", QStringLiteral("Zoom to fit."), ui::letterIcon("Fit", zoomColour));
    ToolButton3 = addButton(ToolBar1, "ToolButton3", QStringLiteral("100%"), ui::letterIcon("100%", zoomColour));
    ToolButton4 = addButton(ToolBar1, "ToolButton4", QStringLiteral("Zoom to Width"),
                            ui::letterIcon("<W>", zoomColour));
    // A button group is exclusive by default, so checking one zoom button releases the other two.
    auto* zoomGroup = new QButtonGroup(this);
    for (QToolButton* b : {ToolButton2, ToolButton3, ToolButton4}) {
        b->setCheckable(true);
        zoomGroup->addButton(b);
    }
    ToolButton4->setChecked(true);
    addSeparator(ToolBar1, "ToolButton5");
    ToolButton6 = addButton(ToolBar1, "ToolButton6", QStringLiteral("First Page"),
                            st->standardIcon(QStyle::SP_MediaSkipBackward));
    ToolButton7 = addButton(ToolBar1, "ToolButton7", QStringLiteral("Previous Page"),
                            st->standardIcon(QStyle::SP_MediaSeekBackward));
    ToolButton8 = addButton(ToolBar1, "ToolButton8", QStringLiteral("Next Page"),
                            st->standardIcon(QStyle::SP_MediaSeekForward));
    ToolButton9 = addButton(ToolBar1, "ToolButton9", QStringLiteral("Last Page"),
                            st->standardIcon(QStyle::SP_MediaSkipForward));
    addSeparator(ToolBar1, "ToolButton10");
    ToolButton11 = addButton(ToolBar1, "ToolButton11", QStringLiteral("Printer Setup"),
                             ui::letterIcon("Set", printColour));
    ToolButton12 = addButton(ToolBar1, "ToolButton12", QStringLiteral("Print"), ui::letterIcon("Print", printColour));
    addSeparator(ToolBar1, "ToolButton13");
    ToolButton15 = addButton(ToolBar1, "ToolButton15", QStringLiteral("Save Report"),
                             st->standardIcon(QStyle::SP_DialogSaveButton));
    addSeparator(ToolBar1, "ToolButton16");
    ToolButton17 = addButton(ToolBar1, "ToolButton17", QStringLiteral("PDF Copy of Report"),
                             ui::letterIcon("PDF", QColor(170, 30, 30)));
    addSeparator(ToolBar1, "ToolButton18");
    SpeedButton1 = addButton(ToolBar1, "SpeedButton1", QStringLiteral("Close this form."),
                             st->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"));
    layout->addWidget(ToolBar1);

    QRPreview1 = new report::PreviewControl(this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    QRPreview1->setZoom(100);
    layout->addWidget(QRPreview1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    Panel0 = new QLabel(QStringLiteral("0%"), StatusBar1);
    Panel1 = new QLabel(QStringLiteral("Page"), StatusBar1);
    Panel0->setMinimumWidth(50);
    Panel1->setMinimumWidth(50);
    StatusBar1->addWidget(Panel0);
    StatusBar1->addWidget(Panel1);
    layout->addWidget(StatusBar1);

    // The lambdas drop the clicked signal's argument and pass the button as Sender. With this as
    // the context, the connections end with the window.
    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(ToolButton2); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { ToolButton3Click(ToolButton3); });
    connect(ToolButton4, &QToolButton::clicked, this, [this] { ToolButton4Click(ToolButton4); });
    connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(ToolButton6); });
    connect(ToolButton7, &QToolButton::clicked, this, [this] { ToolButton7Click(ToolButton7); });
    connect(ToolButton8, &QToolButton::clicked, this, [this] { ToolButton8Click(ToolButton8); });
    connect(ToolButton9, &QToolButton::clicked, this, [this] { ToolButton9Click(ToolButton9); });
    connect(ToolButton11, &QToolButton::clicked, this, [this] { ToolButton11Click(ToolButton11); });
    connect(ToolButton12, &QToolButton::clicked, this, [this] { ToolButton12Click(ToolButton12); });
    connect(ToolButton15, &QToolButton::clicked, this, [this] { ToolButton15Click(ToolButton15); });
    connect(ToolButton17, &QToolButton::clicked, this, [this] { ToolButton17Click(ToolButton17); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });

    if (printer) {
        // The control keeps a pointer to the page model inside the printer, which is why the model
        // has to be taken away when the printer is destroyed.
        QRPreview1->setModel(&printer->pages());
        // A window closing after its printer is gone shows no page rather than freed ones.
        connect(printer, &QObject::destroyed, this, [this] { QRPreview1->setModel(nullptr); });
        connect(printer, &report::ReportPrinter::pageAdded, this, &TCustomPreview::QRPreview1PageAvailable);
        connect(printer, &report::ReportPrinter::progressUpdate, this, &TCustomPreview::QRPreview1ProgressUpdate);
        if (!printer->title().isEmpty())
            setWindowTitle(printer->title());
        // A saved report read back is whole: no generation will move the progress on from nothing.
        if (printer->status() == report::ReportPrinter::Status::Finished)
            Panel0->clear();
    }
}

// The label is set after the window is shown, so the first page number is painted at once.
void TCustomPreview::ShowPreview()
{
    showMaximized();
    UpdatePageLabel();
}

void TCustomPreview::UpdatePageLabel()
{
    ShowPageLabel();
    // Paints at once instead of waiting for the event loop, so the number is up to date even when
    // a longer task follows.
    StatusBar1->repaint();
}

// The label's text, painted with the window's next paint.
void TCustomPreview::ShowPageLabel()
{
    // Without a printer the count reads 0.
    Panel1->setText(QStringLiteral("Page %1 of %2")
                        .arg(QRPreview1->pageNumber())
                        .arg(ReportPrinter ? ReportPrinter->pageCount() : 0));
}

void TCustomPreview::ToolButton2Click(QObject*)
{
    // Lets waiting events, such as a resize of the window, be handled first, so the zoom is worked
    // out from the current size.
    QApplication::processEvents();
    QRPreview1->zoomToFit();
    UpdatePageLabel();
}

void TCustomPreview::ToolButton3Click(QObject*)
{
    QApplication::processEvents();
    QRPreview1->setZoom(100);
    UpdatePageLabel();
}

void TCustomPreview::ToolButton4Click(QObject*)
{
    QApplication::processEvents();
    QRPreview1->zoomToWidth();
    UpdatePageLabel();
}

void TCustomPreview::ToolButton6Click(QObject*)
{
    QRPreview1->setPageNumber(1);
    UpdatePageLabel();
}

void TCustomPreview::ToolButton7Click(QObject*)
{
    // No limit is checked here: on page 1 this asks for page 0, so keeping to the report's pages
    // is left to setPageNumber. The next-page button does the same at the other end.
    QRPreview1->setPageNumber(QRPreview1->pageNumber() - 1);
    UpdatePageLabel();
}

void TCustomPreview::ToolButton8Click(QObject*)
{
    QRPreview1->setPageNumber(QRPreview1->pageNumber() + 1);
    UpdatePageLabel();
}

void TCustomPreview::ToolButton9Click(QObject*)
{
    // The count is read at the click, so it is the printer's current one and not that of when the
    // window opened.
    if (ReportPrinter)
        QRPreview1->setPageNumber(ReportPrinter->pageCount());
    UpdatePageLabel();
}

void TCustomPreview::ToolButton11Click(QObject* Sender)
{
    // Without a setup hook on the printer the button does nothing.
    if (ReportPrinter && ReportPrinter->hasSetupHook())
        ReportPrinter->setup(Sender);
}

void TCustomPreview::ToolButton12Click(QObject*)
{
    if (ReportPrinter)
        ReportPrinter->print();
}

void TCustomPreview::ToolButton15Click(QObject*)
{
    if (!ReportPrinter)
        return;
    const QString title = ReportPrinter->title();
    const int preselected = 3; // RTF
    // For a composite the printer's title is normally empty, so the proposed name then comes from
    // the mode and the match folder.
    const QString defaultName = preview::defaultSaveName(ReportPrinter->isComposite(), OutputMode_, title,
                                                         preview::currentMatchFolder());
    // Starts as the preselected filter and is handed over by address, so that the dialog can
    // report the one the user picked.
    int chosen = preselected;
    QString path = preview::askSavePath(this, title, defaultName, preselected, &chosen);
    if (path.isEmpty())
        return;
    // A name typed without an extension takes the chosen format's.
    path = preview::withDefaultExtension(path, chosen);
    // Comes after the extension has been completed, because saveReport builds the part names and
    // decides on the RTF join from the path's extension.
    preview::saveReport(*ReportPrinter, OutputMode_, preview::currentHasBB(), path, chosen);
}

void TCustomPreview::ToolButton17Click(QObject*)
{
    if (!ReportPrinter)
        return;
    // Uses the mode held by this window, so the copy has the members and the file name of the
    // report it shows.
    preview::writePdfCopy(*ReportPrinter, OutputMode_, preview::currentMatchFolder());
    ToolButton2->setChecked(true);
}

void TCustomPreview::SpeedButton1Click(QObject*)
{
    close();
}

// Runs each time the window becomes active, so a zoom the user has chosen lasts only until the
// window is next activated.
void TCustomPreview::FormActivate(QObject*)
{
    ToolButton15->setVisible(true);
    QRPreview1->zoomToFit();
    UpdatePageLabel();
}

void TCustomPreview::FormResize(QObject*)
{
    ToolButton15->setVisible(true);
    // Works the current zoom out again for the new size, without changing which zoom is chosen.
    QRPreview1->applyZoom();
}

void TCustomPreview::QRPreview1PageAvailable(int)
{
    // While the report is generated its pages come after the one shown, which is drawn once it is there
    // and again when the report is whole, its page count filled in: not once a page.
    if (ReportPrinter && ReportPrinter->status() == report::ReportPrinter::Status::Busy) {
        QRPreview1->pagesAdded();
        ShowPageLabel();
        return;
    }
    // Outside generation the pages already shown may have changed too, so the control is told of a
    // change rather than of added pages, and the label is painted at once.
    QRPreview1->pagesChanged();
    UpdatePageLabel();
}

void TCustomPreview::QRPreview1ProgressUpdate(int percent)
{
    // The figure moves in steps of at least 5 to save repaints: after 10 is shown, 14 changes
    // nothing and 15 is shown.
    if (percent >= LastProgress + 5) {
        Panel0->setText(QStringLiteral("%1%").arg(percent));
        LastProgress = percent;
    }
    // Both ends of the range count as no generation running. This comes after the step above, so a
    // "100%" just set is cleared again.
    if (percent == 0 || percent == 100) {
        Panel0->clear();
        ToolButton17->setEnabled(true);
    } else {
        // A PDF copy taken now would hold only the pages generated so far, so the button waits for
        // the end.
        ToolButton17->setEnabled(false);
    }
}

void TCustomPreview::closeEvent(QCloseEvent* event)
{
    // The printer is told first that its preview is closing; then the shared output mode is reset,
    // so that the next preview does not inherit it.
    if (ReportPrinter)
        ReportPrinter->closePreview();
    preview::resetOutputMode();
    event->accept();
}

void TCustomPreview::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes both when the window gains activation and when it loses it; only the gain
    // counts as FormActivate.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}

void TCustomPreview::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, then the pages are fitted to the new size through FormResize.
    QWidget::resizeEvent(event);
    FormResize(this);
}
