#pragma once
// The page model: what a report looks like once it has been generated. Pages of positioned text, lines,
// rectangles and images in points (1/72 inch), independent of any device. The preview, the printer, the
// PDF writer and every export read it; the saved-report file is this model written to disk.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <variant>
#include <vector>

namespace report {

// Every failure of the report engine; what() is the message a user sees.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Lengths are points; these turn the units a report is designed in into points.
constexpr double inches(double v) { return v * 72.0; }
constexpr double millimetres(double v) { return v * 72.0 / 25.4; }

enum class Align { Left, Center, Right };

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

// One line of text: drawn inside rect with its alignment, never wrapped (wrapping happens at generation).
struct TextItem {
    QRectF rect;
    QString text;
    FontSpec font;
    Align align = Align::Left;
    QColor color = Qt::black;
};

struct LineItem {
    QPointF from;
    QPointF to;
    double width = 0.5;
    QColor color = Qt::black;
};

struct RectItem {
    QRectF rect;
    double penWidth = 0.5;
    QColor pen = Qt::black;
    QColor fill = Qt::transparent;
};

struct ImageItem {
    QRectF rect;
    QImage image;
};

using Item = std::variant<TextItem, LineItem, RectItem, ImageItem>;

struct Page {
    QSizeF size; // the paper, in points, as oriented
    std::vector<Item> items; // in drawing order

    // The page's texts in reading order: top to bottom, and left to right along a line.
    std::vector<const TextItem*> textItems() const;
    QStringList texts() const;
};

// A run of pages that came from one member of a composite report.
struct Section {
    QString name;  // the member report's object name
    QString title; // its report title
    int firstPage = 0;
    int pageCount = 0;
};

class PageModel {
public:
    QString title;
    std::vector<Page> pages;
    std::vector<Section> sections; // empty unless the model is a composite's

    int pageCount() const { return int(pages.size()); }
    const Page& page(int index) const { return pages.at(size_t(index)); }
    QStringList pageTexts(int index) const { return page(index).texts(); }
    // Every text of every page, in page order and reading order.
    QStringList allTexts() const;

    // The pages of one section as a model of their own, with the section's title.
    PageModel section(const Section& s) const;
    // Appends other's pages, recording them as one section named name.
    void appendSection(const QString& name, const PageModel& other);

    // The saved-report file: a versioned format of our own. save() replaces path only once the whole file
    // is written; load() refuses a file that is not a saved report, a damaged one or one from a newer version.
    void save(const QString& path) const;
    static PageModel load(const QString& path);

    static constexpr quint32 FileVersion = 1;
};

// Lines of text read across a page: items whose vertical extents overlap form one line, left to right.
std::vector<std::vector<const TextItem*>> textLines(const Page& page);

} // namespace report
