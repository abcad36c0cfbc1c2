// What layout and drawing keep from one text to the next: the widths measured per font, the fields found
// by name, the font and colour set on the painter. Each must give every text its own font, width and value,
// however the texts follow one another.
#include "platform/report/Painter.h"
#include "platform/report/Records.h"
#include "platform/report/Report.h"

#include <QPaintEngine>
#include <QPainter>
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
