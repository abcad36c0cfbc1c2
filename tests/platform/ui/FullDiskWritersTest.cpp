// Every file writer of the platform on a full disk: the earlier file keeps its bytes, the write throws
// with "The disk is full", and no temporary file is left beside it. Each writer runs twice: on a small
// tmpfs filled to the brim (where the test may mount one) and with the failure injected.
#include "platform/io/SafeFile.h"
#include "platform/report/Export.h"
#include "platform/ui/ExchangeFormats.h"
#include "platform/ui/IniFile.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

report::PageModel modelSaying(const QString& text)
{
    report::PageModel model;
    model.title = text;
    report::Page page{QSizeF(612, 792), {}};
    for (const auto& [top, line] : {std::pair{72.0, text}, std::pair{90.0, QStringLiteral("42")}}) {
        report::TextItem item;
        item.rect = QRectF(72, top, 300, 14);
        item.text = line;
        page.items.push_back(item);
    }
    model.pages.push_back(page);
    return model;
}

ui::ExportTable tableSaying(const QString& text)
{
    ui::ExportTable table;
    table.name = QStringLiteral("Shooters");
    table.columns = {{QStringLiteral("LastName"), db::FieldType::String}, {QStringLiteral("Age"), db::FieldType::Integer}};
    table.rows = {{text, 30}, {QStringLiteral("Brown"), 41}};
    return table;
}

struct Writer {
    const char* name;
    const char* fileName;
    std::function<void(const QString& path, const QString& content)> write;
};

const std::vector<Writer>& writers()
{
    static const std::vector<Writer> all = {
        {"settings file", "match.ini",
         [](const QString& path, const QString& content) { ui::IniFile(path).WriteString("Format", "Date", content); }},
        {"text export", "report.txt",
         [](const QString& path, const QString& content) { report::writeText(path, modelSaying(content)); }},
        {"HTML export", "report.htm",
         [](const QString& path, const QString& content) { report::writeHtml(path, modelSaying(content)); }},
        {"RTF export", "report.rtf",
         [](const QString& path, const QString& content) {
             const report::PageModel model = modelSaying(content);
             report::writeRtf(path, {&model});
         }},
        {"spreadsheet export", "report.xlsx",
         [](const QString& path, const QString& content) { report::writeSpreadsheet(path, modelSaying(content)); }},
        {"PDF", "report.pdf",
         [](const QString& path, const QString& content) { report::writePdf(path, modelSaying(content)); }},
        {"saved report", "report.qrp",
         [](const QString& path, const QString& content) { modelSaying(content).save(path); }},
        {"exchange text", "shooters.csv",
         [](const QString& path, const QString& content) {
             ui::writeExport(ui::ExportFormat::Text, tableSaying(content), path);
         }},
        {"exchange XLSX", "shooters.xlsx",
         [](const QString& path, const QString& content) {
             ui::writeExport(ui::ExportFormat::Xlsx, tableSaying(content), path);
         }},
    };
    return all;
}

// Writes the earlier file, makes the disk full by prepare, writes again and checks what is left.
void expectEarlierFileKept(const QString& folder, const Writer& writer, const std::function<void()>& makeFull)
{
    SCOPED_TRACE(writer.name);
    const QString path = QDir(folder).filePath(QString::fromLatin1(writer.fileName));
    writer.write(path, QStringLiteral("Earlier"));
    const QByteArray earlier = readAll(path);
    ASSERT_FALSE(earlier.isEmpty());
    makeFull();
    QString message;
    try {
        writer.write(path, QStringLiteral("Later, and a good deal longer than the earlier text was"));
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    }
    EXPECT_TRUE(message.contains("The disk is full")) << message.toStdString();
    EXPECT_FALSE(message.contains("Unknown error")) << message.toStdString();
    EXPECT_EQ(readAll(path), earlier);
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left)
        EXPECT_TRUE(name == QLatin1String(writer.fileName) || name == QLatin1String("filler.bin"))
            << "left behind: " << name.toStdString();
}

} // namespace

TEST(FullDiskWriters, AnInjectedFailureKeepsEveryEarlierFile)
{
    for (const Writer& writer : writers()) {
        QTemporaryDir dir;
        std::unique_ptr<testsupport::FailingWrites> failing;
        expectEarlierFileKept(dir.path(), writer, [&failing] { failing = std::make_unique<testsupport::FailingWrites>(); });
        EXPECT_GT(failing->refused(), 0) << writer.name;
    }
}

TEST(FullDiskWriters, AFullTmpfsKeepsEveryEarlierFile)
{
    for (const Writer& writer : writers()) {
        testsupport::SmallDisk disk;
        if (!disk.isMounted())
            GTEST_SKIP() << "a tmpfs cannot be mounted here";
        expectEarlierFileKept(disk.folder(), writer, [&disk] { disk.fill(); });
    }
}
