/*
 * Lays out the high scores in three groups, Kind, Event and Class, with the column heads repeated
 * in each class header. One table drives both the values and the heads, and the State pair is
 * remembered on the way so that setShowState can switch it.
 */
#include "results/reports/HighScoreRpt.h"

using report::Align;

THiScoreReport::THiScoreReport(QObject* parent) : reports::ResultForm(parent)
{
    setObjectName(QStringLiteral("HiScoreReport"));
    printIfEmpty = false;
    addTitle(true);
    const struct {
        const char* field;
        double indent;
    } groups[] = {{"Kind", 0}, {"Event", 12}};
    // The indents, 0 and 12 here and 24 for the class, show the nesting of the three groups.
    for (const auto& g : groups) {
        report::Group& group = addGroup(QString::fromLatin1(g.field) + QStringLiteral("Group"),
                                        QString::fromLatin1(g.field), 16);
        addValue(*group.header, QString::fromLatin1(g.field) + QStringLiteral("Text"), g.indent, 200,
                 QString::fromLatin1(g.field), Align::Left)
            .font = reports::headFont();
        addGroupFooter(group, 1);
    }
    // The header is 32 high for two lines: the class on top and the column heads from 16 down.
    report::Group& cls = addGroup(QStringLiteral("ClassGroup"), QStringLiteral("Class"), 32);
    addValue(*cls.header, QStringLiteral("ClassText"), 24, 200, QStringLiteral("Class"), Align::Left)
        .font = reports::headFont();
    report::Band& line = detail(14);
    const struct {
        const char* field;
        const char* head;
        double x, width;
        Align align;
    } columns[] = {
        {"Shooter", nullptr, 24, 150, Align::Left}, {"Pistol", nullptr, 176, 110, Align::Left},
        {"Chicken", "C", 290, 24, Align::Center},   {"Pig", "P", 316, 24, Align::Center},
        {"Turkey", "T", 342, 24, Align::Center},    {"Ram", "R", 368, 24, Align::Center},
        {"Total", "T", 394, 28, Align::Center},     {"ShootOff", "SO", 424, 24, Align::Center},
        {"State", "State", 480, 60, Align::Right},
    };
    int n = 0;
    for (const auto& c : columns) {
        ++n;
        // Only the left-aligned columns keep their alignment here; figures under a centred head
        // are set right so that their digits line up.
        report::Element& value = addValue(line, QStringLiteral("QRDBText%1").arg(n), c.x, c.width,
                                          QString::fromLatin1(c.field),
                                          c.align == Align::Left ? Align::Left : Align::Right);
        // The number has already been counted, so heads and values share it: "C" is QRLabelHead3
        // above QRDBText3. Shooter and Pistol have no head and stop here.
        if (!c.head)
            continue;
        report::Element& head = addHead(*cls.header, QStringLiteral("QRLabelHead%1").arg(n), c.x, c.width,
                                        QString::fromLatin1(c.head), c.align);
        head.rect.moveTop(16);
        // State is the ninth column, so these members point to the elements named QRLabelHead9 and
        // QRDBText9, whatever their own names say. The entry must keep its head, or the loop would
        // go on before reaching this test.
        if (QLatin1String(c.field) == QLatin1String("State")) {
            QRLabel8 = &head;
            QRDBText13 = &value;
        }
    }
}

void THiScoreReport::setShowState(bool on)
{
    // The constructor has set both pointers; the other columns do not move when State is off.
    QRLabel8->enabled = on;
    QRDBText13->enabled = on;
}
