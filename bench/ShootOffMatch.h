#pragma once
// The match of the shoot-off benchmarks (--cards cards, 5,000 unless told): every Kind, a few events and classes each, scores
// spread so that a class holds a few hundred equal totals; and the direct SQLite helpers they share.
#include "CardsMatch.h"
#include "Ratio.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"
#include "shootoff/work/CategoryScores.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace shootoffbench {

struct Match {
    QTemporaryDir dir;
    std::unique_ptr<TDataModule1> module;
    QString cards, shootOffs;
    shootoff::EventCells high{};
    shootoff::ClassCells top{}, cut{};

    Match()
    {
        layouts::writeTemplate(dir.path());
        cards = QDir(dir.path()).filePath("ScoreCard.db");
        shootOffs = QDir(dir.path()).filePath("ShootOff.db");
        auto table = db::detail::TableFile::acquire(cards);
        const char* kinds[] = {"BB", "SB", "HS", "FS", "AP", "FP", "N1"};
        const char* events[][3] = {{"P", "U", "UAS"}, {"P", "S", "US"}, {"UHS", "UASHS", "UHS"}, {"UFS", "UASFS", "UFS"},
                                   {"P", "USIS", "UAS"}, {"P", "PAS", "P"}, {"", "", ""}};
        const char* classes[] = {"INT", "AAA", "AA", "A", "B", "C"};
        const int columns = int(layouts::scoreCard().columns.size());
        table->begin();
        for (int i = 0; i < benchsize::cards(); ++i) {
            QVariantList r(columns);
            auto set = [&](const char* name, const QVariant& v) { r[table->columnIndex(name)] = v; };
            const int k = i % 7;
            // Scores spread over 0 to 199 with every class the same: a few hundred equal totals in a class.
            const int total = (i * 37) % 200;
            set("TROVAnumber", QString::number(20000 + i));
            set("Kind", kinds[k]);
            set("Event", events[k][(i / 7) % 3]);
            set("Class", classes[(i / 21) % 6]);
            set("ClassNumber", (i / 21) % 6);
            set("Shooter", QStringLiteral("Competitor %1").arg(i));
            set("Ram", double(i % 10));
            set("Total", double(total));
            set("InState", true);
            set("TROVAmember", true);
            set("ReEntry", i % 23 == 0);
            table->insertRow(r);
        }
        table->commit();
        // No open match for the module: its converted scores are halved, as with no match loaded; the
        // award places are those of the match each benchmark hands the work.
        module = std::make_unique<TDataModule1>();
        // Its tables closed again: each command opens what it reads.
        benchmatch::openMatchFolder(*module, dir.path());
        module->closeDataSets();
    }
};

inline void exec(sqlite3* handle, const char* sql)
{
    if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(handle));
}

inline void readAll(sqlite3* handle, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
    sqlite3_finalize(stmt);
}

} // namespace shootoffbench
