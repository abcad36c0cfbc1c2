// The commands a director runs, timed end to end as the menus run them: a State match of --cards cards
// (5,000 unless told) with every discipline, high-score awards on and a slot book of as many slots, opened
// through File > Open in an offscreen main window, then each command through its handler, in the order a
// match day takes them: File > Open with the standings windows, posting one card (typed into New ScoreCard
// with key and mouse events), Build S Off Table, Print > Standings (every preview printed to a PDF file
// through the print dialog's seam, then closed), the score-card labels (the same), Quick Print > Standings
// (each job drawn on a PDF printer, as the default printer would take it), Reset Match Results and Import
// Scorecard db of as many cards again.
//
// Each command prints one line with the program's CPU time (the process's, the lower bound of what the
// director waits: other work on the machine adds wall time, not CPU time), its goal, and its answer checked
// against what it must have made (rows of the windows, cards in the files, pages and lines printed):
//
//     COMMAND <what> over <N> cards: cpu <s> s (goal: at most <g> s) met [answer ...]
//
// A command whose answer is not the expected one prints "COMMAND <what>: answers differ" and the program
// exits non-zero; --wrong-answer expects one row more of every command, to show the check catches it.
// The time spent typing into a dialog (the director's, not the program's) is left out.
//
// --instructions runs the program again under callgrind, counting only the commands, and prints each
// command's instructions (the measure that other work on the machine does not change):
//
//     INSTRUCTIONS <what> over <N> cards: <count>
#include "BenchProgram.h"
#include "Instructions.h"
#include "Ratio.h"
#include "app/Main.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/TextPrinter.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/Registry.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "results/windows/CustomPrev.h"
#include "support/app/MainWindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Each Kind and event of the standings lists, the match's cards spread over them; every 25th card is a
// non-sanctioned one.
struct List {
    const char* kind;
    const char* event;
};
const List lists_[] = {{"AP", "P"},    {"AP", "R"},     {"AP", "U"},   {"AP", "S"},   {"AP", "US"},
                       {"AP", "USIS"}, {"AP", "UAS"},   {"FP", "P"},   {"FP", "PAS"}, {"SB", "P"},
                       {"SB", "U"},    {"SB", "R"},     {"SB", "S"},   {"SB", "US"},  {"SB", "UAS"},
                       {"FS", "UFS"},  {"FS", "UASFS"}, {"BB", "P"},   {"BB", "U"},   {"BB", "R"},
                       {"BB", "S"},    {"BB", "US"},    {"BB", "UAS"}, {"HS", "UHS"}, {"N1", "P"}};
const char* const classes[] = {"INT", "AAA", "AA", "A", "B", "C"};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Writes n cards into the score-card file at path, numbers from first on.
void writeCards(const QString& path, int n, int first)
{
    auto table = db::detail::TableFile::acquire(path);
    table->begin();
    for (int i = 0; i < n; ++i) {
        QVariantList r(table->columns().size());
        auto set = [&](const char* name, const QVariant& v) { r[table->columnIndex(name)] = v; };
        const List& list = lists_[i % std::size(lists_)];
        const int cls = (i * 7) % 6;
        // The cards of a list repeat their class and scores every 12 cards: equal cards at the top of a
        // class, as the shoot-offs need.
        const int j = i / int(std::size(lists_));
        const double banks[4] = {double(5 + j % 4), double(6 + j % 3), 7, double(5 + j % 2)};
        set("TROVAnumber", QString::number(first + i));
        set("Kind", list.kind);
        set("Event", list.event);
        set("Class", classes[cls]);
        set("ClassNumber", double(cls + 1));
        set("Shooter", QStringLiteral("Shooter %1: First (%2)").arg(i % 997).arg(first + i));
        set("Pistol", "Ruger");
        set("Chicken", banks[0]);
        set("Pig", banks[1]);
        set("Turkey", banks[2]);
        set("Ram", banks[3]);
        set("Total", banks[0] + banks[1] + banks[2] + banks[3]);
        set("GrandTotal", banks[0] + banks[1] + banks[2] + banks[3]);
        set("ShootOff", 0.0);
        set("InState", i % 3 != 0);
        set("Lady", i % 5 == 0);
        set("Senior", i % 7 == 0);
        set("Junior", i % 11 == 0);
        set("ReEntry", false);
        table->insertRow(r);
    }
    table->commit();
}

// The program folder (Template, Matches with the registry), the match folder of --cards cards and a slot
// book of as many slots, and the folder of the cards Import Scorecard db reads.
struct Program {
    benchprogram::Folder folder;
    QString matchFolder = folder.matchFolder;
    QString importFolder = QDir(folder.dir.path()).filePath("import");

    Program()
    {
        folder.copyTemplate(importFolder);
        QFile::remove(QDir(matchFolder).filePath("ShootOff.db")); // made by Build S Off Table
        ui::IniFile ini(QDir(matchFolder).filePath("match.ini"));
        for (const char* key : {"StateMatch", "BB", "SB", "FP", "AP", "Combine", "High Lady"})
            ini.WriteString("Format", key, "True");
        ini.WriteString("Format", "LocalMatch", "False");
        ini.WriteString("Format", "HomeState", "OH");
        ini.WriteString("Format", "Rounds", "40");
        ini.WriteString("Format", "Date", "2024-06-01");
        writeCards(QDir(matchFolder).filePath("ScoreCard.db"), benchsize::cards(), 10000);
        writeCards(QDir(importFolder).filePath("ScoreCard.db"), benchsize::cards(), 1000000);
        writeSlots();
    }

    void writeSlots()
    {
        const db::TableLayout layout = layouts::relays();
        const QString path = QDir(matchFolder).filePath(layout.fileName);
        if (!QFile::exists(path))
            db::createTableFile(path, layout);
        sqlite3* raw = nullptr;
        sqlite3_open(path.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(
            raw,
            "INSERT INTO records (\"TROVAnumber\", \"LastName\", \"FirstName\", \"Address\", \"City\", "
            "\"State\", \"Zip\", \"Kind\", \"Event\", \"Class\", \"Relay\", \"Position\", \"Time\", \"Date\") "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            -1, &insert, nullptr);
        for (int n = 0; n < benchsize::cards(); ++n) {
            const List& list = lists_[n % 24];
            const QByteArray texts[] = {QByteArray::number(10000 + n),
                                        "Last" + QByteArray::number((n * 7919) % 1250),
                                        "First",
                                        "1 Main Street",
                                        "Springfield",
                                        "OH",
                                        "45000",
                                        list.kind,
                                        list.event,
                                        classes[n % 6]};
            for (int i = 0; i < 10; ++i)
                sqlite3_bind_text(insert, i + 1, texts[i].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 11, 1 + n % 25);
            sqlite3_bind_int(insert, 12, 1 + n % 10);
            sqlite3_bind_text(insert, 13, "08:30", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 14, n % 2 ? "2024-06-01" : "2024-06-02", -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
};

// One count read straight from a file of the match with SQLite.
long long countIn(const QString& file, const char* sql)
{
    sqlite3* raw = nullptr;
    long long n = -1;
    if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(raw);
    return n;
}

// What a command made, as counts: each is compared with the count it must be.
using Counts = std::map<std::string, long long>;

std::string text(const Counts& counts)
{
    std::string t;
    for (const auto& [name, n] : counts)
        t += (t.empty() ? "" : ", ") + name + " " + std::to_string(n);
    return t;
}

// The rows every standings window shows, each list once, and the number of windows.
Counts windowRows(TMainForm& form)
{
    Counts c{{"windows", 0}, {"rows", 0}};
    QSet<db::DataSet*> seen;
    for (QMdiSubWindow* window : form.ClientArea->subWindowList()) {
        ++c["windows"];
        for (ui::DataGrid* grid : window->findChildren<ui::DataGrid*>()) {
            db::DataSet* rows = grid->dataSet();
            if (!rows || !rows->active() || seen.contains(rows) || !rows->fieldByName("TROVAnumber"))
                continue;
            seen.insert(rows);
            // The high-score lists show cards the standings show too.
            if (rows->fieldByName("Kind") && window->widget()->metaObject()->className() != QByteArray("THighScores"))
                c["rows"] += rows->recordCount();
        }
    }
    return c;
}

// What the director does at the dialogs: every message box, modal form and file dialog answered as the
// command in hand expects, the time spent in them kept apart from the program's.
struct Director {
    std::function<int(const QString&)> message;
    std::function<int(QDialog&)> modal;
    std::function<QString(const ui::FileDialogOptions&)> openFile;
    double answering = 0; // CPU seconds spent typing and clicking in the dialogs
    QStringList unexpected;

    template <class F> auto answer(F&& f)
    {
        CALLGRIND_STOP_INSTRUMENTATION;
        const double start = cpuSeconds();
        auto result = f();
        answering += cpuSeconds() - start;
        CALLGRIND_START_INSTRUMENTATION;
        return result;
    }

    void install()
    {
        ui::setMessageHandler([this](const QString& t, ui::MsgType, ui::Buttons) {
            if (qEnvironmentVariableIsSet("BENCH_DEBUG")) // shows what each command asked
                std::fprintf(stderr, "message: %s\n", t.toUtf8().constData());
            if (message)
                return message(t);
            unexpected << t;
            return int(ui::mrCancel);
        });
        ui::setModalHandler([this](QDialog& form) {
            if (modal)
                return answer([&] { return modal(form); });
            unexpected << form.objectName();
            return int(ui::mrCancel);
        });
        ui::setOpenFileHandler([this](const ui::FileDialogOptions& options) {
            if (openFile)
                return ui::FileDialogAnswer(openFile(options));
            unexpected << options.fileName;
            return ui::FileDialogAnswer();
        });
    }
    void clear()
    {
        message = {};
        modal = {};
        openFile = {};
    }
};

Director director;

// A card of the Big Bore Production list typed into New ScoreCard as the director types it.
int typeCard(QDialog& dialog)
{
    testsupport::TypedCard card;
    card.number = "999999";
    card.last = "Posted";
    card.first = "Card";
    card.counts = {"10", "9", "8", "7"};
    return testsupport::typeScoreCard(dialog, card);
}

// The previews a print command shows, each printed to a PDF file through the print dialog's seam and
// closed once its pages are all there: their number, pages and the texts of their lines.
struct Previews {
    QTemporaryDir pdfs;
    QTimer poll;
    int previews = 0, pages = 0;
    long long cardLines = 0; // texts of a card's competitor ("First Shooter 12", "Card Posted")
    long long labels = 0; // texts of a label's competitor number line

    Previews()
    {
        report::setPrintDialogHandler([this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QDir(pdfs.path()).filePath(QStringLiteral("%1.pdf").arg(previews)));
            return true;
        });
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* preview = qobject_cast<TCustomPreview*>(w);
                report::ReportPrinter* printer = preview ? preview->reportPrinter() : nullptr;
                if (!preview || !preview->isVisible() || !printer ||
                    printer->status() != report::ReportPrinter::Status::Finished)
                    continue;
                director.answer([&] { return count(printer->pages()); });
                preview->ToolButton12Click(nullptr); // Print
                ++previews;
                preview->close();
            }
        });
    }
    ~Previews() { report::setPrintDialogHandler({}); }
    int count(const report::PageModel& model)
    {
        pages += model.pageCount();
        static const QRegularExpression card(QStringLiteral("^(First Shooter \\d+|Card Posted)$"));
        static const QRegularExpression label(QStringLiteral("^Last\\d+, First"));
        for (int p = 0; p < model.pageCount(); ++p)
            for (const report::TextItem* item : model.page(p).textItems()) {
                if (p == 0 && qEnvironmentVariableIsSet("BENCH_DEBUG"))
                    std::fprintf(stderr, "text: %s\n", item->text.toUtf8().constData());
                cardLines += card.match(item->text).hasMatch();
                labels += label.match(item->text).hasMatch();
            }
        return 0;
    }
};

struct Command {
    const char* what;
    double goal; // seconds of CPU at 5,000 cards
    bool printed; // a printed report (Print > Standings, labels): at 50,000 cards its goal is its growth alone
    std::function<Counts()> run;
    std::function<Counts()> expected;
};

struct Outcome {
    double cpu = 0;
    Counts answer, expected;
};

} // namespace

int main(int argc, char** argv)
{
    bool instructions = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--instructions") == 0) {
            instructions = true;
            for (int j = i; j < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    const QStringList given = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    benchsize::start(argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string over = benchsize::over();

    if (instructions && !RUNNING_ON_VALGRIND) {
        // The same run under callgrind, counting from the first command to the last; each command's
        // counts dumped as it ends.
        QTemporaryDir out;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QStringLiteral("valgrind"),
                    QStringList{"--tool=callgrind", "--instr-atstart=no", "--dump-line=no",
                                "--callgrind-out-file=" + QDir(out.path()).filePath("cg.out"),
                                QCoreApplication::applicationFilePath()} +
                        given);
        child.waitForFinished(-1);
        int code = child.exitCode();
        QStringList dumps = QDir(out.path()).entryList({"cg.out.*"}, QDir::Files);
        std::sort(dumps.begin(), dumps.end(), [](const QString& a, const QString& b) {
            return a.section('.', -1).toInt() < b.section('.', -1).toInt();
        });
        int found = 0;
        for (const QString& name : dumps) {
            QFile f(QDir(out.path()).filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString content = QString::fromUtf8(f.readAll());
            const auto what = QRegularExpression("^desc: Trigger: Client Request: (.*)$",
                                                 QRegularExpression::MultilineOption)
                                  .match(content);
            const auto total = QRegularExpression("^totals: (\\d+)", QRegularExpression::MultilineOption)
                                   .match(content);
            if (!what.hasMatch() || !total.hasMatch())
                continue;
            ++found;
            std::printf("INSTRUCTIONS %s%s: %s\n", what.captured(1).toUtf8().constData(), over.c_str(),
                        QLocale(QLocale::English).toString(total.captured(1).toLongLong()).toUtf8().constData());
        }
        if (found == 0) {
            std::printf("INSTRUCTIONS: none counted (is valgrind there?)\n");
            code = code ? code : 1;
        }
        return code;
    }

    Program program;
    const QString cardFile = QDir(program.matchFolder).filePath("ScoreCard.db");
    TMainForm form;
    TDataModule1 module;
    form.resize(1200, 900);
    form.show();
    director.install();
    const int n = benchsize::cards();
    const long long more = benchsize::wrongAnswer() ? 1 : 0; // on purpose, one row more is expected

    std::vector<Command> commands = {
        {"File > Open with the standings windows", 1, false,
         [&] {
             director.openFile = [&](const ui::FileDialogOptions&) { return cardFile; };
             form.FileOpen1Execute();
             return windowRows(form);
         },
         [&] {
             return Counts{{"windows", 6}, {"rows", n + more}};
         }},
        {"Posting one card", 0.1, false,
         [&] {
             director.modal = typeCard;
             form.NewScoreCard1Execute();
             Counts c = windowRows(form);
             c["cards in the file"] = countIn(cardFile, "SELECT count(*) FROM records");
             return c;
         },
         [&] {
             return Counts{{"windows", 6}, {"rows", n + 1 + more}, {"cards in the file", n + 1}};
         }},
        {"Build S Off Table", 1, false,
         [&] {
             director.message = [](const QString& t) {
                 return t == QLatin1String("Shoot off table has been built.") ? int(ui::mrOk) : int(ui::mrCancel);
             };
             form.BuildSOffTableALL1Click();
             Counts c = windowRows(form);
             c["shoot-off table filled"] = countIn(QDir(program.matchFolder).filePath("ShootOff.db"),
                                                   "SELECT count(*) > 0 FROM records");
             return c;
         },
         [&] {
             return Counts{{"windows", 6}, {"rows", n + 1 + more}, {"shoot-off table filled", 1}};
         }},
        {"Print > Standings to PDF", 1, true,
         [&] {
             Previews previews;
             previews.poll.start();
             form.Standings2Click();
             return Counts{{"previews", previews.previews}, {"card lines", previews.cardLines}};
         },
         [&] {
             // A list of each Kind (BB, HS, SB, FS, FP, AP, N1), in state and out of state.
             return Counts{{"previews", 14}, {"card lines", countIn(cardFile, "SELECT count(*) FROM records") + more}};
         }},
        {"Score-card labels to PDF", 1, true,
         [&] {
             Previews previews;
             previews.poll.start();
             director.modal = [](QDialog&) { return int(ui::mrOk); };
             form.PrintScorecardlabels1Click();
             return Counts{{"previews", previews.previews}, {"labels", previews.labels}};
         },
         [&] {
             return Counts{{"previews", 1}, {"labels", n + more}};
         }},
        {"Quick Print > Standings", 1, false,
         [&] {
             Counts c{{"jobs", 0}, {"card lines", 0}};
             QTemporaryDir pdfs;
             static const QRegularExpression card(QStringLiteral("\t(Shooter \\d+: First|Posted: Card)\t"));
             report::setTextJobSink([&](const report::TextJob& job) {
                 QPrinter printer(QPrinter::HighResolution);
                 printer.setOutputFormat(QPrinter::PdfFormat);
                 printer.setOutputFileName(QDir(pdfs.path()).filePath(QStringLiteral("%1.pdf").arg(c["jobs"])));
                 report::printTextJobOn(printer, job);
                 ++c["jobs"];
                 director.answer([&] {
                     if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
                         std::fprintf(stderr, "job: %s\n", job.lines.mid(0, 12).join("\n").toUtf8().constData());
                     for (const QString& line : job.lines)
                         c["card lines"] += card.match(line).hasMatch();
                     return 0;
                 });
             });
             form.Standings3Click();
             report::setTextJobSink({});
             return c;
         },
         [&] {
             return Counts{{"jobs", 2}, // in state and out of state
                           {"card lines", countIn(cardFile, "SELECT count(*) FROM records") + more}};
         }},
        {"Reset Match Results", 1, false,
         [&] {
             director.message = [](const QString&) { return int(ui::mrYes); };
             form.ResetMatchResults1Click();
             Counts c = windowRows(form);
             c["cards with results"] = countIn(cardFile,
                                               "SELECT count(*) FROM records WHERE Tied OR SORank OR First OR "
                                               "Second OR Third OR Champion OR ShootOff");
             c["shoot-off table"] = QFile::exists(QDir(program.matchFolder).filePath("ShootOff.db"));
             return c;
         },
         [&] {
             return Counts{{"windows", 6}, {"rows", n + 1 + more}, {"cards with results", 0}, {"shoot-off table", 0}};
         }},
        {"Import Scorecard db", 1, false,
         [&] {
             int asked = 0;
             director.openFile = [&](const ui::FileDialogOptions&) {
                 return asked++ == 0 ? QDir(program.importFolder).filePath("ScoreCard.db") : QString();
             };
             // The Field Pistol cards of class C are imported as they are.
             director.message = [](const QString&) { return int(ui::mrYes); };
             form.ImportScorecarddb1Click();
             return Counts{{"cards in the file", countIn(cardFile, "SELECT count(*) FROM records")}};
         },
         [&] {
             return Counts{{"cards in the file", 2LL * n + 1 + more}};
         }},
    };

    // BENCH_FIRST=n runs the first n commands only (to profile one of them).
    if (const int first = qEnvironmentVariableIntValue("BENCH_FIRST"); first > 0 && first < int(commands.size()))
        commands.resize(size_t(first));
    int failed = 0;
    for (const Command& command : commands) {
        director.clear();
        director.answering = 0;
        director.unexpected.clear();
        QApplication::processEvents();
        Outcome o;
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
        const double start = cpuSeconds();
        try {
            o.answer = command.run();
            QApplication::processEvents(); // the windows painted
        } catch (const std::exception& error) {
            director.unexpected << QStringLiteral("error: %1").arg(QString::fromUtf8(error.what()));
        }
        o.cpu = cpuSeconds() - start - director.answering;
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT(command.what);
        o.expected = command.expected();
        const bool right = o.answer == o.expected && director.unexpected.isEmpty();
        if (!right) {
            ++failed;
            std::printf("COMMAND %s%s: answers differ [made %s; expected %s]%s%s\n", command.what, over.c_str(),
                        text(o.answer).c_str(), text(o.expected).c_str(),
                        director.unexpected.isEmpty() ? "" : "; unexpected: ",
                        director.unexpected.join(QStringLiteral("; ")).toUtf8().constData());
        } else {
            // Beyond 5,000 cards: within 3 s, and (judged by scripts/bench.sh) ten times the figure at 5,000.
            if (n > 5000 && command.printed) {
                std::printf("COMMAND %s%s: cpu %.3f s (goal: at most ten times its figure at 5,000) [%s]\n",
                            command.what, over.c_str(), o.cpu, text(o.answer).c_str());
            } else {
                const double goal = n <= 5000 ? command.goal : 3;
                std::printf("COMMAND %s%s: cpu %.3f s (goal: at most %g s) %s [%s]\n", command.what, over.c_str(),
                            o.cpu, goal, o.cpu <= goal ? "met" : "MISSED", text(o.answer).c_str());
            }
        }
        std::fflush(stdout);
    }
    form.FileCloseItemClick();
    return failed ? 1 : 0;
}
