#pragma once
// Engine use only (the data set and table cursors): what a data set keeps beside its records so that
// thousands of them stay fast, made on a data set's first use and dropped with it.

#include "platform/db/Types.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <unordered_map>

namespace db {

class DataSet;

namespace detail {

struct CursorCache {
    // Row id to view position, for bookmarks and for finding a record again after a re-read; made on the
    // first search after the view changes.
    std::unordered_map<qint64, int> rowidIndex;
    bool rowidIndexStale = true;
    // A field set in edit or insert leaves the calculated fields to be computed when one is next read (or
    // the record posted), not once per field: a record filled field by field computes them once.
    bool calcStale = false;
    // The records held are only those the filter text can let through; they are read again whenever the
    // filter changes. loadNarrowed is what the last read gave, until its records take their place.
    bool narrowed = false;
    bool loadNarrowed = false;
};

CursorCache& cursorCache(const DataSet* dataSet);
void forgetCursorCache(const DataSet* dataSet);

// An SQLite condition over the file's columns (values bound to its "?" in binds) that every record the
// data set's filter text lets through meets, so that only those need reading; empty when the data set is
// not filtered by a text over the file's columns alone (a calculated field named in it, say).
QString filterNarrowing(const DataSet& dataSet, const QList<ColumnDef>& fileColumns, QVariantList& binds);

} // namespace detail
} // namespace db
