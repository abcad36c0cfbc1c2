#pragma once
// Band reports. A report is a page set-up and bands (title, page header, column header, nested group
// headers and footers, detail, summary, page footer) holding elements; generating it walks its data set
// and lays the bands out on pages, which gives the page model. A composite report joins member reports
// into one document.

#include "platform/report/PageModel.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace report {

class RecordSource;
class ReportPrinter;

enum class PaperSize { Letter, Legal, A4, Custom };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    PaperSize paper = PaperSize::Letter;
    double paperWidth = inches(8.5);  // used with PaperSize::Custom, as for portrait
    double paperLength = inches(11);  // used with PaperSize::Custom, as for portrait
    Orientation orientation = Orientation::Portrait;
    double topMargin = millimetres(12.7);
    double bottomMargin = millimetres(12.7);
    double leftMargin = millimetres(12.7);
    double rightMargin = millimetres(12.7);
    int columns = 1;         // labels across the page: detail and group bands flow down, then across
    double columnSpace = 0;  // between two columns
    bool duplex = false;
    int copies = 1;
    QString printerName;     // empty: the default printer

    // The paper as it lies on the page: width and height in points after orientation.
    QSizeF size() const;
};

enum class BandType { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
enum class ElementKind { Label, FieldText, Expression, SystemData, Image, Shape, Memo };
enum class SystemKind { PageNumber, PageCount, Date, Time, DateTime, ReportTitle };
enum class ShapeKind { HorizontalLine, VerticalLine, Rectangle };

// One printed thing on a band. Which members count depends on the kind.
class Element {
public:
    Element(ElementKind kind, QString name, QRectF rect) : name(std::move(name)), rect(rect), kind_(kind) {}
    ElementKind kind() const { return kind_; }

    QString name;
    QRectF rect; // within its band, points
    FontSpec font;
    Align align = Align::Left;
    QColor color = Qt::black;
    bool enabled = true;  // a disabled element prints nothing
    bool wordWrap = false; // wrap the text to the element's width
    bool stretch = false;  // grow downwards with the text, growing the band and splitting across pages
    // A one-line text wider than its box (or than its label, in a band of several columns): Overflow
    // prints it whole, Cut keeps the characters that fit, Shrink draws it smaller to fit, down to
    // minFontSize points (0: as small as it takes), and cuts what still does not fit.
    enum class Fit { Overflow, Cut, Shrink };
    Fit fit = Fit::Overflow;
    double minFontSize = 0;

    QString text;                        // Label; also the prefix of SystemData ("Page: ")
    QString field;                       // FieldText: a field of the report's data set
    std::function<QString()> expression; // Expression
    SystemKind system = SystemKind::PageNumber;
    QImage image;                        // Image
    bool stretchImage = true;            // fill the frame, or keep the picture's proportions
    ShapeKind shape = ShapeKind::HorizontalLine;
    double penWidth = 0.5;
    QColor fill = Qt::transparent;       // Shape: the inside of a rectangle
    QStringList lines;                   // Memo

    // Called as the element prints with the text it is about to print; may change it (empty prints nothing).
    std::function<void(QString& value)> onPrint;

private:
    ElementKind kind_;
};

class Band {
public:
    Band(BandType type, QString name, double height) : type(type), name(std::move(name)), height(height) {}
    BandType type;
    QString name;
    double height; // design height, points
    bool enabled = true;
    bool frameTop = false;    // a rule along the band's top edge
    bool frameBottom = false; // a rule along its bottom edge
    bool newPage = false;     // starts a new page unless nothing has printed below the page's headers yet

    // Before the band prints, with the data set on the band's record: may change elements, or set
    // printBand false to leave the band out this time.
    std::function<void(Band& band, bool& printBand)> beforePrint;
    std::function<void(Band& band)> afterPrint;

    Element& addLabel(const QString& name, QRectF rect, const QString& text);
    Element& addField(const QString& name, QRectF rect, const QString& field);
    Element& addExpression(const QString& name, QRectF rect, std::function<QString()> expression);
    Element& addSystemData(const QString& name, QRectF rect, SystemKind kind, const QString& prefix = {});
    Element& addImage(const QString& name, QRectF rect, const QImage& image);
    Element& addShape(const QString& name, QRectF rect, ShapeKind shape);
    Element& addMemo(const QString& name, QRectF rect, const QStringList& lines);

    Element* element(const QString& name) const;
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }

private:
    Element& add(ElementKind kind, const QString& name, QRectF rect);
    std::vector<std::unique_ptr<Element>> elements_;
};

// A group: its header prints when the value of its expression changes, and again whenever a group that
// encloses it changes; its footer closes it. A group without expression belongs to the group enclosing
// it (or to the whole report when it is the outermost).
struct Group {
    QString name;
    QString field;                       // the expression as a field of the data set, or
    std::function<QString()> expression; // as a callable; both empty: no expression
    Band* header = nullptr;
    Band* footer = nullptr;              // optional
};

// Receives a generation as it goes: its pages and its progress.
class GenerationSink {
public:
    virtual ~GenerationSink() = default;
    virtual void progress(int percent) = 0;
    virtual void pageAvailable(const Page& page) = 0;
    virtual bool cancelled() const { return false; }
};

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    QString reportTitle;
    PageSetup page;
    RecordSource* dataSet = nullptr;
    bool printIfEmpty = true; // without rows and without this, the report has no pages at all
    std::function<void()> beforePrint; // once, before a generation starts
    // The printer set-up of this report; the default offers the print dialog and keeps its choices.
    std::function<void(QObject* sender)> printerSetup;

    // The band of a kind that exists once per report, created on first use.
    Band& band(BandType type, double height = 0);
    Band* findBand(BandType type) const;
    Band& detail(double height = 0) { return band(BandType::Detail, height); }

    Group& addGroup(const QString& name, const QString& field, double headerHeight);
    Group& addGroup(const QString& name, std::function<QString()> expression, double headerHeight);
    Band& addGroupFooter(Group& group, double height);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

    Element* element(const QString& name) const;
    Band* bandNamed(const QString& name) const;

    // Lays the report out; sink (optional) sees each page as it is finished and the progress.
    PageModel generate(GenerationSink* sink = nullptr);

    // Shows the report in the registered preview and returns once that preview is closed, processing
    // messages meanwhile; with a preview host installed, hands the pages to the host instead.
    void preview();
    void previewModal();

private:
    Band& newBand(BandType type, double height);
    std::vector<std::unique_ptr<Band>> bands_;
    std::vector<std::unique_ptr<Group>> groups_;
};

// Member reports generated one after another as one document.
class CompositeReport : public QObject {
    Q_OBJECT
public:
    explicit CompositeReport(QObject* parent = nullptr);

    QString reportTitle;
    PageSetup page;
    // Asked for the members each time the composite is generated.
    std::function<void(CompositeReport&)> onAddReports;
    std::function<void(QObject* sender)> printerSetup;

    void addReport(Report* member);
    void clearReports() { members_.clear(); }
    std::vector<Report*> reports() const;

    // Every member's pages in turn, each recorded as a section under the member's object name.
    PageModel generate(GenerationSink* sink = nullptr);
    void preview();

private:
    std::vector<QPointer<Report>> members_;
};

// The text widths and line heights generation lays out with, in points, the same on every device.
double textWidth(const FontSpec& font, const QString& text);
double lineHeight(const FontSpec& font);
QStringList wrapText(const FontSpec& font, const QString& text, double width);
// The text and font that fit width as fit says (Shrink: sizes in steps of a quarter point).
void fitText(const FontSpec& font, QString& text, FontSpec& fitted, double width, Element::Fit fit, double minFontSize);

} // namespace report
