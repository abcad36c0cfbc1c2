// The report and exchange writers of the platform on a full disk (support/FullDiskWriters.h); the
// writers of the core floor are tested in tests/platform/io.
#include "support/FullDiskWriters.h"
#include "platform/report/Export.h"
#include "platform/ui/ExchangeFormats.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Writer;

// Gives one page with two lines, the caller's text at top 72 and "42" at 90, and the same text as
// the title, so two calls with different content give models that differ.
report::PageModel modelSaying(const QString& text)
{
    report::PageModel model;
    model.title = text;
    report::Page page{QSizeF(612, 792), {}};
    // Each pair is a top edge and its text; with a height of 14 the first line ends at 86, four
    // units above the second.
    for (const auto& [top, line] : {std::pair{72.0, text}, std::pair{90.0, QStringLiteral("42")}}) {
        report::TextItem item;
        item.rect = QRectF(72, top, 300, 14);
        item.text = line;
        page.items.push_back(item);
    }
    model.pages.push_back(page);
    return model;
}

// Each row needs as many values as there are columns, in the column order: a string for LastName,
// a number for Age. Only the first row's name follows the argument.
ui::ExportTable tableSaying(const QString& text)
{
    ui::ExportTable table;
    table.name = QStringLiteral("Shooters");
    table.columns = {{QStringLiteral("LastName"), db::FieldType::String}, {QStringLiteral("Age"), db::FieldType::Integer}};
    table.rows = {{text, 30}, {QStringLiteral("Brown"), 41}};
    return table;
}

// The one list both tests run, so a writer added here is tried under both failures. It is built at
// the first call and handed out by reference.
const std::vector<Writer>& writers()
{
    static const std::vector<Writer> all = {
        {"text export", "report.txt",
         [](const QString& path, const QString& content) { report::writeText(path, modelSaying(content)); }},
        {"HTML export", "report.htm",
         [](const QString& path, const QString& content) { report::writeHtml(path, modelSaying(content)); }},
        {"RTF export", "report.rtf",
         [](const QString& path, const QString& content) {
             // The list given to writeRtf holds the model's address, so the model needs a name and
             // must live until the call returns.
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

} // namespace

TEST(FullDiskWriters, AnInjectedFailureKeepsEveryEarlierFile)
{
    testsupport::expectInjectedFailureKeepsEveryEarlierFile(writers());
}

TEST(FullDiskWriters, AFullTmpfsKeepsEveryEarlierFile)
{
    testsupport::expectFullTmpfsKeepsEveryEarlierFile(writers());
}
