#pragma once
// A match of --cards score cards (5,000 unless told) over every Kind, six events and six classes, in a folder of its own, with
// the data module connected to it: the common ground of the results benchmarks.
#include "Ratio.h"
#include "app/work/MatchOpening.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "results/work/Awards.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace benchmatch {

// Opens the match whose files lie in folder, the registry's files with them, as File > Open opens a match
// (openMatchFiles: leftovers cleared, the write-up table made, older tables upgraded); a folder without
// "Shooters.db" opens without the registry. The match's tables are left open. Throws db::Error.
inline void openMatchFolder(TDataModule1& module, const QString& folder)
{
    QString registry = folder;
    MatchOpeningSteps steps;
    steps.withoutRegistry = true;
    openMatchFiles(module, folder, registry, steps);
}

struct CardsMatch {
    QTemporaryDir dir;
    OpenMatch settings; // of 40 rounds: the module refers to it, so that a converted score is the total
    std::unique_ptr<TDataModule1> module;

    // Sets one field of the card being written.
    using SetField = std::function<void(const char* field, const QVariant& value)>;

    // more, when given, sets further fields of card i (or other values of the ones set here).
    explicit CardsMatch(const std::function<void(int i, const SetField& set)>& more = {})
    {
        layouts::writeTemplate(dir.path());
        QFile::remove(QDir(dir.path()).filePath("ShootOff.db"));
        module = std::make_unique<TDataModule1>();
        module->setOpenMatch(&settings);
        openMatchFolder(*module, dir.path());
        db::Table& cards = *module->ScoreCards;
        const char* kinds[] = {"BB", "BB", "SB", "HS", "FS", "AP", "FP", "N1"};
        const char* events[] = {"P", "R", "U", "S", "US", "UAS"};
        const char* classes[] = {"INT", "AAA", "AA", "A", "B", "C"};
        db::Transaction writing(module->Database2);
        for (int i = 0; i < benchsize::cards(); ++i) {
            cards.append();
            auto set = [&](const char* field, const QVariant& v) { cards.fieldByName(field)->setValue(v); };
            set("TROVAnumber", QString::number(10000 + i));
            set("Shooter", QStringLiteral("Last%1: First (%2)").arg(i % 997).arg(10000 + i));
            set("Kind", kinds[i % 8]);
            set("Event", events[(i / 8) % 6]);
            set("Class", classes[(i / 48) % 6]);
            set("ClassNumber", (i / 48) % 6 + 1);
            set("Pistol", "Ruger Super Blackhawk");
            const int banks[4] = {i % 11, (i / 3) % 11, (i / 7) % 11, (i / 13) % 11};
            set("Chicken", banks[0]);
            set("Pig", banks[1]);
            set("Turkey", banks[2]);
            set("Ram", banks[3]);
            set("Total", banks[0] + banks[1] + banks[2] + banks[3]);
            set("InState", true);
            if (more)
                more(i, set);
            cards.post();
        }
        writing.commit();
        settings.setLevel(MatchLevel::Local);
        settings.HasBB = settings.HasSB = settings.HasFP = settings.HasAP = settings.HasNSCards = true;
        settings.NSNames = {"Vintage", "", "", ""};
    }
    QString file() const { return QDir(dir.path()).filePath("ScoreCard.db"); }
};

} // namespace benchmatch
