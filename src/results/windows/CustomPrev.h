#pragma once
// The program's report preview window: paging, zoom, printer set-up, printing, Save Report (a composite
// as one file per member, RTF parts joined) and the PDF copy into the match folder.

#include "platform/report/ReportPrinter.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace report {
class PreviewControl;
}

// What the preview does with its pages, apart from the window, so that commands and tests can call it.
namespace preview {

// A name made from a report title that the file system takes: no folder separators, no characters a
// file name may not hold, no trailing dots or blanks, never empty and never a device name.
QString safeFileName(const QString& name);

// The composite modes of the main window's OutputMode.
constexpr quint8 AggregateMode = 0, StandingsMode = 2, NewsMode = 3, NoComposite = 255;

// The PDF copy's file name: a composite's by its mode, any other report's title with ".pdf".
QString pdfFileName(bool composite, quint8 mode, const QString& title);
// The folder of the PDF copy: the match folder, or the program's folder while no match is set.
QString pdfFolder(const QString& matchFolder);
// The members of a composite's PDF copy, in the order its preview shows them; none for a mode that is
// no composite.
QStringList pdfMembers(quint8 mode);
// Writes the PDF copy of the printer's pages (of a composite, the pages of the mode's PDF members that it
// holds, in the mode's order) and returns its path; an older copy of that name is replaced.
QString writePdfCopy(const report::ReportPrinter& printer, quint8 mode, const QString& matchFolder);

// The default file name of Save Report.
QString defaultSaveName(bool composite, quint8 mode, const QString& title, const QString& matchFolder);

struct SavePart {
    int number;
    QString member; // the member report's object name
};
// The parts a composite of this mode saves, by part number.
std::vector<SavePart> saveParts(quint8 mode);

// A chosen name without any extension gets the extension of the chosen format.
QString withDefaultExtension(const QString& path, int filterIndex);

// Save Report to path with the save format at filterIndex (1-based, in the order of report::saveFilters()).
void saveReport(const report::ReportPrinter& printer, quint8 mode, bool hasBB, const QString& path, int filterIndex);

// The main window's state the preview reads and resets.
quint8 currentOutputMode();
void resetOutputMode();
QString currentMatchFolder();
bool currentHasBB();

// The save dialog of Save Report, opened in the match folder with the format at filterIndex preselected:
// returns the chosen path, empty when cancelled, and the format chosen in it into chosenFilter. That
// format is the one saved, whatever extension the typed name has.
QString askSavePath(QWidget* parent, const QString& title, const QString& defaultName, int filterIndex,
                    int* chosenFilter);

} // namespace preview

class TCustomPreview : public QWidget {
    Q_OBJECT
public:
    // The constructor: keeps the printer, binds the page view to it and takes the report's title as
    // caption. Remembers which composite the main window is previewing at this moment.
    TCustomPreview(QWidget* owner, report::ReportPrinter* printer);
    static TCustomPreview* CreatePreview(QWidget* owner, report::ReportPrinter* printer)
    {
        return new TCustomPreview(owner, printer);
    }

    void ShowPreview();
    void UpdatePageLabel();

    void ToolButton2Click(QObject* Sender = nullptr);
    void ToolButton3Click(QObject* Sender = nullptr);
    void ToolButton4Click(QObject* Sender = nullptr);
    void ToolButton6Click(QObject* Sender = nullptr);
    void ToolButton7Click(QObject* Sender = nullptr);
    void ToolButton8Click(QObject* Sender = nullptr);
    void ToolButton9Click(QObject* Sender = nullptr);
    void ToolButton11Click(QObject* Sender = nullptr);
    void ToolButton12Click(QObject* Sender = nullptr);
    void ToolButton15Click(QObject* Sender = nullptr);
    void ToolButton17Click(QObject* Sender = nullptr);
    void SpeedButton1Click(QObject* Sender = nullptr);
    void FormActivate(QObject* Sender = nullptr);
    void FormResize(QObject* Sender = nullptr);
    void QRPreview1PageAvailable(int pageCount);
    void QRPreview1ProgressUpdate(int percent);

    report::ReportPrinter* reportPrinter() const { return ReportPrinter; }
    quint8 outputMode() const { return OutputMode_; }

    QToolBar* ToolBar1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton3;
    QToolButton* ToolButton4;
    QToolButton* ToolButton6;
    QToolButton* ToolButton7;
    QToolButton* ToolButton8;
    QToolButton* ToolButton9;
    QToolButton* ToolButton11;
    QToolButton* ToolButton12;
    QToolButton* ToolButton15;
    QToolButton* ToolButton17;
    QToolButton* SpeedButton1;
    report::PreviewControl* QRPreview1;
    QStatusBar* StatusBar1;
    QLabel* Panel0; // progress
    QLabel* Panel1; // page

protected:
    void closeEvent(QCloseEvent* event) override; // FormClose
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPageLabel();
    QPointer<report::ReportPrinter> ReportPrinter;
    int LastProgress = 0;
    quint8 OutputMode_ = preview::NoComposite;
};
