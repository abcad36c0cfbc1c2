#pragma once
// An empty slot table file ("Relays.db") in a folder of its own, open in SQLite inside a transaction for
// a benchmark to fill; commit() ends the filling.
#include "data/TableLayouts.h"
#include "platform/db/TableFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace benchslots {

struct RelaysFile {
    QTemporaryDir dir;
    sqlite3* raw = nullptr;
    RelaysFile()
    {
        const db::TableLayout layout = layouts::relays();
        const QString path = QDir(dir.path()).filePath(layout.fileName);
        db::createTableFile(path, layout);
        sqlite3_open(path.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    }
    void commit() { sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr); }
    ~RelaysFile() { sqlite3_close(raw); }
};

} // namespace benchslots
