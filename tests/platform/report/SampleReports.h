#pragma once
// The sample reports of the engine's tests: a results list of several pages with nested groups, a
// growing memo and a picture, and a composite of two members.

#include "platform/report/Records.h"
#include "platform/report/Report.h"
#include "support/PdfWords.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace sample {

// 90 cards: Kind BB then SB, events P and R in each, totals falling within an event.
inline std::unique_ptr<report::MemoryRecords> cards(int perEvent = 15)
{
    auto rows = std::make_unique<report::MemoryRecords>(QStringList{"Kind", "Event", "Shooter", "Total"},
                                                        std::vector<QVariantList>{});
    int n = 0;
    for (const QString kind : {"BB", "SB", "FP"})
        for (const QString event : {"P", "R"})
            for (int i = 0; i < perEvent; ++i)
                rows->addRow({kind, event, QStringLiteral("Shooter %1").arg(++n, 3, 10, QLatin1Char('0')), 40 - i});
    return rows;
}

inline QStringList memoLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Comment line %1").arg(i);
    return lines;
}

inline QImage picture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// The results list: title, Kind and Event groups (the Event header reprints under every Kind), a detail
// line per card, an entry count in the Kind footer, and a summary with a memo that grows over the page
// end and a picture; every page has "Page: n of N" at its foot.
struct ResultsReport {
    std::unique_ptr<report::MemoryRecords> data;
    report::Report report;
    int entries = 0;

    explicit ResultsReport(int memoCount = 60, int perEvent = 15) : data(cards(perEvent))
    {
        using namespace report;
        report.setObjectName("ResultsList");
        report.reportTitle = "Match Results";
        report.dataSet = data.get();
        report.beforePrint = [this] { entries = 0; };
        Band& title = report.band(BandType::Title, 30);
        title.addSystemData("Title", QRectF(0, 0, 540, 20), SystemKind::ReportTitle).align = Align::Center;
        title.element("Title")->font.bold = true;
        Group& kind = report.addGroup("KindGroup", "Kind", 18);
        kind.header->addField("KindText", QRectF(0, 2, 100, 14), "Kind").font.bold = true;
        Band& kindFooter = report.addGroupFooter(kind, 16);
        kindFooter.addLabel("EntriesLabel", QRectF(300, 0, 60, 14), "Entries:");
        kindFooter.addLabel("EntriesCount", QRectF(360, 0, 40, 14), "");
        kindFooter.beforePrint = [this](Band& b, bool&) { b.element("EntriesCount")->text = QString::number(entries); };
        kindFooter.afterPrint = [this](Band&) { entries = 0; };
        Group& event = report.addGroup("EventGroup", "Event", 16);
        event.header->addField("EventText", QRectF(20, 1, 100, 14), "Event");
        Band& detail = report.detail(14);
        detail.addField("ShooterText", QRectF(40, 0, 200, 14), "Shooter");
        detail.addField("TotalText", QRectF(260, 0, 40, 14), "Total").align = Align::Right;
        detail.afterPrint = [this](Band&) { ++entries; };
        Band& summary = report.band(BandType::Summary, 60);
        summary.addLabel("CommentsHead", QRectF(0, 0, 200, 14), "Comments").font.bold = true;
        summary.addMemo("Comments", QRectF(0, 16, 400, 14), memoLines(memoCount));
        summary.addImage("Logo", QRectF(420, 0, 80, 60), picture());
        Band& footer = report.band(BandType::PageFooter, 20);
        footer.addSystemData("PageNo", QRectF(0, 4, 60, 14), SystemKind::PageNumber, "Page: ");
        footer.addLabel("Of", QRectF(60, 4, 20, 14), "of");
        footer.addSystemData("PageCount", QRectF(80, 4, 40, 14), SystemKind::PageCount);
    }
};

// A short list of names as a second member.
struct NamesReport {
    report::MemoryRecords data{{"Name"}, {{"Alpha"}, {"Bravo"}, {"Charlie"}}};
    report::Report report;
    explicit NamesReport(const QString& name = "NamesList", const QString& title = "Names")
    {
        report.setObjectName(name);
        report.reportTitle = title;
        report.dataSet = &data;
        report.band(report::BandType::Title, 20).addLabel("Head", QRectF(0, 0, 200, 16), title);
        report.detail(14).addField("NameText", QRectF(0, 0, 200, 14), "Name");
    }
};

inline QString pdfText(const QString& path)
{
    return testsupport::pdfLayoutText(path);
}

// True when every needle occurs in haystack, each after the one before.
inline bool inOrder(const QString& haystack, const QStringList& needles)
{
    qsizetype at = 0;
    for (const QString& n : needles) {
        at = haystack.indexOf(n, at);
        if (at < 0)
            return false;
        at += n.size();
    }
    return true;
}

} // namespace sample
