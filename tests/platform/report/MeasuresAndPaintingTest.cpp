// What layout and drawing keep from one text to the next: the widths measured per font, the fields found
// by name, the font and colour set on the painter. Each must give every text its own font, width and value,
// however the texts follow one another.
#include "platform/report/Export.h"
#include "platform/report/Painter.h"
#include "platform/report/Records.h"
#include "platform/report/Report.h"
#include "support/HostTool.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace report;

namespace {

FontSpec font(double size, bool bold = false)
{
    FontSpec f;
    f.size = size;
    f.bold = bold;
    return f;
}

// A paint device that notes each text drawn on it with the font and pen colour it was drawn in.
class NotingEngine : public QPaintEngine {
public:
    struct Drawn {
        QString text;
        QFont font;
        QColor color;
    };
    std::vector<Drawn> drawn;

    NotingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            pen_ = state.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {} // lines and boxes: not noted
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { drawn.push_back({item.text(), item.font(), pen_.color()}); }
    Type type() const override { return QPaintEngine::User; }

private:
    QPen pen_;
};

class NotingDevice : public QPaintDevice {
public:
    NotingEngine engine;
    QPaintEngine* paintEngine() const override { return const_cast<NotingEngine*>(&engine); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 6120;
        case PdmHeight: return 7920;
        case PdmWidthMM: return 216;
        case PdmHeightMM: return 279;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 720;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

} // namespace

TEST(TextMeasures, EachFontKeepsItsOwnWidthsHoweverTheTextsFollowOneAnother)
{
    const QString text = QStringLiteral("Ruger Super Blackhawk 44");
    struct Case {
        FontSpec font;
        double width;
    } cases[] = {{font(9), 0}, {font(9, true), 0}, {font(12), 0}, {font(12, true), 0}};
    for (Case& c : cases)
        c.width = textWidth(c.font, text);
    EXPECT_LT(cases[0].width, cases[2].width);
    EXPECT_NE(cases[0].width, cases[1].width);
    EXPECT_NE(cases[2].width, cases[3].width);
    // A text asked again, after the other fonts and after more distinct texts than a font keeps, measures
    // as it did at first.
    for (int i = 0; i < 25000; ++i)
        textWidth(cases[i % 4].font, QStringLiteral("Shooter %1").arg(i));
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(textWidth(c.font, text), c.width);
        EXPECT_LT(textWidth(c.font, text.left(5)), c.width);
    }
    EXPECT_GT(lineHeight(font(12)), lineHeight(font(9)));
}

TEST(TextMeasures, FieldsAreFoundWithoutRegardToCaseOnEveryRow)
{
    MemoryRecords rows({"Shooter", "Total"}, {{"Ann", 40}, {"Bob", 38}});
    const char* asked[] = {"Total", "TOTAL", "total", "Shooter", "SHOOTER"};
    rows.first();
    for (const char* name : asked)
        EXPECT_EQ(rows.text(QString::fromLatin1(name)), QString::fromLatin1(QByteArray(name).toLower() == "total" ? "40" : "Ann")) << name;
    rows.next();
    for (const char* name : asked)
        EXPECT_EQ(rows.text(QString::fromLatin1(name)), QString::fromLatin1(QByteArray(name).toLower() == "total" ? "38" : "Bob")) << name;
    EXPECT_THROW(rows.value("Pistol"), Error);
    EXPECT_THROW(rows.value("Pistol"), Error); // asked twice: still no such field
    rows.next();
    EXPECT_FALSE(rows.value("total").isValid()); // past the last row
}

TEST(Painting, EachTextIsDrawnInItsOwnFontAndColour)
{
    Page page{QSizeF(612, 792), {}};
    auto text = [&](const QString& t, FontSpec f, QColor color = Qt::black) {
        TextItem item{QRectF(36, 36 + 14 * double(page.items.size()), 200, 12), t, f};
        item.color = color;
        page.items.emplace_back(item);
    };
    text("plain one", font(9));
    text("plain two", font(9));
    text("bold", font(9, true));
    page.items.emplace_back(LineItem{QPointF(36, 300), QPointF(300, 300), 1, Qt::red});
    text("after the red rule", font(9, true));
    text("blue", font(12), Qt::blue);
    page.items.emplace_back(RectItem{QRectF(36, 320, 100, 20), 1, Qt::green});
    text("after the green box", font(12), Qt::blue);
    text("plain again", font(9));

    NotingDevice device;
    QPainter painter(&device);
    paintPage(painter, page, 10);
    painter.end();

    struct Expected {
        const char* text;
        double points;
        bool bold;
        QColor color;
    } expected[] = {{"plain one", 9, false, Qt::black},       {"plain two", 9, false, Qt::black},
                    {"bold", 9, true, Qt::black},             {"after the red rule", 9, true, Qt::black},
                    {"blue", 12, false, Qt::blue},            {"after the green box", 12, false, Qt::blue},
                    {"plain again", 9, false, Qt::black}};
    const std::vector<NotingEngine::Drawn>& drawn = device.engine.drawn;
    ASSERT_EQ(drawn.size(), std::size(expected));
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].text, expected[i].text);
        EXPECT_NEAR(drawn[i].font.pointSizeF(), expected[i].points, 0.01) << expected[i].text;
        EXPECT_EQ(drawn[i].font.bold(), expected[i].bold) << expected[i].text;
        EXPECT_EQ(drawn[i].color.name(), expected[i].color.name()) << expected[i].text;
    }
}

// The painter lays each text out once and draws it again from there: what it draws must be what
// QPainter::drawText draws for the same box, alignment and font, page after page from the same texts
// kept, a text that overflows its box clipped at its sides, a box of no width a point.
TEST(Painting, TextsLaidOutOnceAreDrawnAsDrawTextDrawsThem)
{
    struct Case {
        QRectF rect;
        const char* text;
        Align align;
        FontSpec font;
    };
    FontSpec underlined = font(10);
    underlined.underline = true;
    const Case cases[] = {
        {QRectF(10, 10, 120, 12), "Left, First (10012)", Align::Left, font(9)},
        {QRectF(10, 26, 120, 12), "31", Align::Right, font(9)},
        {QRectF(10, 42, 120, 12), "Centred heading", Align::Center, font(10, true)},
        {QRectF(10, 58, 30, 12), "A text far wider than its box", Align::Left, font(9)},
        {QRectF(10, 74, 30, 12), "Wider than its box, right", Align::Right, font(9)},
        {QRectF(60, 90, 0, 12), "a point", Align::Left, font(9)},
        {QRectF(10, 106, 120, 12), "Underlined", Align::Left, underlined},
        {QRectF(10, 122, 120, 12), "Trailing spaces  ", Align::Right, font(9)},
        {QRectF(10, 138, 120, 12), "", Align::Left, font(9)},
        {QRectF(10, 154, 120, 12), "31", Align::Center, font(9)}, // a text met again, in another box
    };
    Page page{QSizeF(200, 180), {}};
    for (const Case& c : cases) {
        TextItem item{c.rect, QString::fromLatin1(c.text), c.font, c.align};
        item.color = Qt::darkBlue;
        page.items.emplace_back(item);
    }
    const double scale = 4;
    auto blank = [&] {
        QImage image(QSize(200 * scale, 180 * scale), QImage::Format_ARGB32);
        image.fill(Qt::white);
        return image;
    };
    // What drawText draws, as the painter drew every text before it kept them.
    QImage expected = blank();
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setPen(QColor(Qt::darkBlue));
        for (const Case& c : cases) {
            p.setFont(deviceFont(c.font, &expected, scale));
            QRectF box(c.rect.x() * scale, c.rect.y() * scale, c.rect.width() * scale, c.rect.height() * scale);
            box.adjust(0, -box.height() / 2, 0, box.height() / 2);
            const int align = c.align == Align::Right ? Qt::AlignRight : c.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            p.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine | (c.rect.width() > 0 ? 0 : Qt::TextDontClip),
                       QString::fromLatin1(c.text));
        }
    }
    PaintedTexts kept;
    for (int round = 0; round < 2; ++round) { // the second page from the texts the first laid out
        QImage drawn = blank();
        QPainter p(&drawn);
        paintPage(p, page, scale, &kept);
        p.end();
        EXPECT_TRUE(drawn == expected) << "page " << round + 1;
    }
    QImage alone = blank(); // and without texts kept
    {
        QPainter p(&alone);
        paintPage(p, page, scale);
    }
    EXPECT_TRUE(alone == expected);
}

// In a PDF the painter hands the writer the glyphs of many texts at once: the page must look as it looks
// when every text is drawn with QPainter::drawText in its box, alignment, font and colour — texts of one
// row, a change of font and of colour, a text that overflows its box, an underline, rules between rows.
TEST(Painting, PdfTextsLookAsDrawTextDrawsThem)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    struct Case {
        QRectF rect;
        QString text;
        Align align;
        FontSpec font;
        QColor color;
    };
    FontSpec underlined = font(10);
    underlined.underline = true;
    std::vector<Case> cases = {
        {QRectF(200, 20, 200, 14), "Centred heading", Align::Center, font(12, true), Qt::black},
        {QRectF(20, 40, 120, 12), "Open", Align::Left, font(10, true), Qt::black},
        {QRectF(20, 560, 30, 12), "A text far wider than its box", Align::Left, font(9), Qt::black},
        {QRectF(60, 560, 30, 12), "Wider, right", Align::Right, font(9), Qt::black},
        {QRectF(100, 560, 0, 12), "a point", Align::Left, font(9), Qt::black},
        {QRectF(140, 560, 120, 12), "Underlined", Align::Left, underlined, Qt::black},
        {QRectF(260, 560, 120, 12), "Trailing spaces  ", Align::Right, font(9), Qt::darkBlue},
    };
    // Rows of a list: a name, a pistol and scores, the same texts again and again, every third row red.
    for (int row = 0; row < 30; ++row) {
        const double top = 60 + 16 * row;
        const QColor color = row % 3 == 2 ? QColor(Qt::red) : QColor(Qt::black);
        cases.push_back({QRectF(36, top, 120, 12), QStringLiteral("Shooter %1, First").arg(row % 7), Align::Left, font(9), color});
        cases.push_back({QRectF(160, top, 80, 12), row % 2 ? "Ruger" : "T/C Contender", Align::Left, font(9), color});
        for (int score = 0; score < 4; ++score)
            cases.push_back({QRectF(250 + 26 * score, top, 22, 12), QString::number((row * 3 + score) % 11), Align::Right, font(9), color});
        cases.push_back({QRectF(360, top, 30, 12), QString::number(row % 40), Align::Center, font(9, true), color});
    }
    Page page{QSizeF(612, 792), {}};
    for (const Case& c : cases) {
        page.items.emplace_back(TextItem{c.rect, c.text, c.font, c.align, c.color});
        if (c.text == "Open")
            page.items.emplace_back(LineItem{QPointF(20, 54), QPointF(500, 54), 0.5, Qt::black});
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString drawn = dir.filePath("drawn.pdf"), expected = dir.filePath("expected.pdf");
    PageModel model;
    model.pages.push_back(page);
    writePdf(drawn, model);
    {
        QPdfWriter writer(expected);
        writer.setResolution(720);
        writer.setPageLayout(pageLayout(page));
        QPainter p(&writer);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const double scale = 10;
        for (const Case& c : cases) {
            p.setPen(c.color);
            p.setFont(deviceFont(c.font, &writer, scale));
            QRectF box(c.rect.x() * scale, c.rect.y() * scale, c.rect.width() * scale, c.rect.height() * scale);
            box.adjust(0, -box.height() / 2, 0, box.height() / 2);
            const int align = c.align == Align::Right ? Qt::AlignRight : c.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            p.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine | (c.rect.width() > 0 ? 0 : Qt::TextDontClip), c.text);
            if (c.text == "Open") {
                p.setPen(QPen(Qt::black, 5));
                p.drawLine(QPointF(200, 540), QPointF(5000, 540));
            }
        }
    }
    auto shown = [&](const QString& pdf) {
        const QString prefix = pdf.chopped(4);
        EXPECT_EQ(testsupport::runTool(pdftoppm, {"-r", "200", "-png", "-singlefile", pdf, prefix}).code, 0);
        return QImage(prefix + ".png");
    };
    const QImage drawnImage = shown(drawn), expectedImage = shown(expected);
    ASSERT_FALSE(expectedImage.isNull());
    ASSERT_EQ(drawnImage.size(), expectedImage.size());
    // Each glyph stands across on the writer's nearest whole dot, at most half a 720th of an inch (a
    // seventh of a pixel here) from where drawText puts it; the renderer, placing glyphs to a quarter
    // pixel, may show it a quarter pixel over; with its antialiasing rounding that reaches a little past a
    // quarter of full ink (65 of 255 with Debian 12's current poppler), so a pixel may differ by three
    // eighths at most. A glyph moved by 1/360 inch differs by 192, and a glyph left out or doubled,
    // another font, size, colour or place, a missing clip or underline by far more.
    int most = 0;
    QPoint where;
    for (int y = 0; y < drawnImage.height(); ++y)
        for (int x = 0; x < drawnImage.width(); ++x) {
            const QRgb a = drawnImage.pixel(x, y), b = expectedImage.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            if (d > most) {
                most = d;
                where = QPoint(x, y);
            }
        }
    EXPECT_LE(most, 96) << "at pixel " << where.x() << ", " << where.y();
}
