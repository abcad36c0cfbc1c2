/*
 * Ties sessions, databases and data sets together by plain pointers in both directions, and turns
 * a database's parameters into the folder its files are resolved against. Whichever side is
 * destroyed first clears or removes the other's pointer, so neither owns the other. Opening a
 * database only checks its folder and sets a flag; closing it closes its data sets. A session's
 * refresh asks each table of its connected databases to check for changes.
 */
#include "platform/db/Session.h"

#include "platform/db/DataSet.h"
#include "platform/db/Paths.h"
#include "platform/db/Table.h"

#include <QDir>
#include <QFileInfo>

namespace db {

namespace {
QList<Session*>& allSessions()
{
    static QList<Session*> sessions;
    return sessions;
}
} // namespace

Session::Session(const QString& name) : name_(name) { allSessions().append(this); }

Session::~Session()
{
    for (Database* database : databases_)
        database->session_ = nullptr;
    allSessions().removeAll(this);
}

QList<Session*> Session::sessions() { return allSessions(); }

void Session::checkRefresh()
{
    // A callback may close or reopen tables: walk a guarded copy.
    QList<QPointer<DataSet>> cursors;
    for (Database* database : databases_)
        if (database->connected())
            for (DataSet* dataSet : database->dataSets())
                cursors.append(dataSet);
    // A data set destroyed by an earlier callback has become null here; the cast then gives null,
    // as it does for one that is no Table, and both are passed over.
    for (const QPointer<DataSet>& cursor : cursors)
        if (auto* table = qobject_cast<Table*>(cursor.data()))
            table->checkTableChanged();
}

Database::Database(Session* session, const QString& databaseName) : session_(session), name_(databaseName)
{
    if (session_)
        session_->databases_.append(this);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
    }
    for (DataSet* dataSet : dataSets_)
        dataSet->database_ = nullptr;
    if (session_)
        session_->databases_.removeAll(this);
}

void Database::setParams(const QStringList& params)
{
    // folder() reads the parameters afresh at each call, so a change now would send later resolves
    // to another folder than the open data sets use.
    if (connected_)
        throw Error(QStringLiteral("Cannot change the parameters of database %1 while it is connected.").arg(name_));
    params_ = params;
}

QString Database::folder() const
{
    // The first PATH line decides, even when its value is empty: " path = 'C:\Data' " gives
    // C:\Data.
    for (const QString& line : params_) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed().compare(QLatin1String("PATH"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // The size test keeps a lone quote, which both starts and ends the value, from being cut.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

void Database::open()
{
    if (connected_)
        return;
    const QString path = folder();
    if (path.isEmpty())
        throw Error(QStringLiteral("No folder is set for database %1.").arg(name_));
    if (!QFileInfo(path).isDir())
        throw Error(QStringLiteral("The folder %1 of database %2 does not exist.").arg(QDir::toNativeSeparators(path), name_));
    connected_ = true;
}

void Database::close()
{
    if (!connected_)
        return;
    // Walks a copy, so a close that alters dataSets_ cannot upset the loop.
    const QList<DataSet*> dataSets = dataSets_;
    for (DataSet* dataSet : dataSets)
        dataSet->close();
    // Cleared last: when a data set's close throws, the database still counts as connected and
    // close can be called again.
    connected_ = false;
}

QString Database::resolve(const QString& fileName) const
{
    const QString path = folder();
    if (path.isEmpty())
        throw Error(QStringLiteral("No folder is set for database %1.").arg(name_));
    return resolvePath(path, fileName);
}

} // namespace db
