#pragma once
// What the preview tests share: sample member reports named like the program's report forms, generated
// ordinary and composite printers over them, and readers of the files the preview writes.
#include "platform/report/Records.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/SampleReports.h"
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace report;

using sample::inOrder;
using sample::pdfText;

inline QString readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromLatin1(f.readAll());
}

// A member report named like the program's report forms: one title line and a few rows.
struct Member {
    MemoryRecords rows;
    Report report;
    Member(const QString& name, int pages = 1) : rows({"Row"}, {})
    {
        for (int i = 1; i <= pages * 60; ++i)
            rows.addRow({QStringLiteral("%1 row %2").arg(name).arg(i)});
        report.setObjectName(name);
        report.reportTitle = name + " list";
        report.dataSet = &rows;
        report.band(BandType::Title, 20).addSystemData("T", QRectF(0, 0, 300, 16), SystemKind::ReportTitle);
        report.detail(12).addField("R", QRectF(0, 0, 300, 12), "Row");
    }
};

// The sample members and the printers over them, in a folder of their own; for a fixture of any base.
class PreviewReports {
protected:
    QTemporaryDir dir;
    std::vector<std::unique_ptr<Member>> members;
    CompositeReport composite;

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A generated composite of the named members, in that order.
    std::unique_ptr<ReportPrinter> compositeOf(const QStringList& names)
    {
        members.clear();
        for (const QString& n : names)
            members.push_back(std::make_unique<Member>(n));
        composite.onAddReports = [this](CompositeReport& c) {
            for (auto& m : members)
                c.addReport(&m->report);
        };
        auto printer = std::make_unique<ReportPrinter>(&composite);
        printer->beginGeneration();
        printer->endGeneration(composite.generate(printer.get()));
        return printer;
    }
    std::unique_ptr<ReportPrinter> ordinary(Member& m, int* pages = nullptr)
    {
        auto printer = std::make_unique<ReportPrinter>(&m.report);
        printer->beginGeneration();
        printer->endGeneration(m.report.generate(printer.get()));
        if (pages)
            *pages = printer->pageCount();
        return printer;
    }
    QStringList partFiles() const
    {
        return QDir(dir.path()).entryList({"*-part*"}, QDir::Files, QDir::Name);
    }
};

class Preview : public ::testing::Test, protected PreviewReports {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { ui::setProgramFolder({}); }
};

inline const QStringList Aggregates = {"AggReport", "Agg4Report", "STAggReport", "HSAggsRpt", "FPAggsRpt", "IronMAggReport"};
