#pragma once
// Sessions and databases. A database is a folder of table files, named by a "Path=" parameter line; a
// session groups databases and runs the refresh check between workstations.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace db {

class DataSet;
class Database;
class Transaction;

class Session {
public:
    explicit Session(const QString& name);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    QString name() const { return name_; }
    // The folder for the session's temporary files (the open match folder).
    void setPrivateFolder(const QString& folder) { privateFolder_ = folder; }
    QString privateFolder() const { return privateFolder_; }

    // Calls the table-changed callback of every open table of the session whose file another process
    // has committed to since the last check (never for this process's own writes).
    void checkRefresh();

    const QList<Database*>& databases() const { return databases_; }
    static QList<Session*> sessions();

private:
    friend class Database;
    QString name_;
    QString privateFolder_;
    QList<Database*> databases_;
};

class Database {
public:
    Database(Session* session, const QString& databaseName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Session* session() const { return session_; }
    QString databaseName() const { return name_; }

    // The parameter lines, e.g. {"Path=/data/Matches/5-6-2024"}; refused while connected.
    void setParams(const QStringList& params);
    QStringList params() const { return params_; }
    // The folder named by the "Path=" line (without regard to case of the key); empty when none.
    QString folder() const;

    void open();  // fails when no folder is set or the folder does not exist
    void close(); // closes every data set of the database first
    bool connected() const { return connected_; }

    // The path of a file in the folder, matched without regard to case (see db::resolvePath).
    QString resolve(const QString& fileName) const;

    const QList<DataSet*>& dataSets() const { return dataSets_; }
    Transaction* activeTransaction() const { return transaction_; }

private:
    friend class DataSet;
    friend class Session;
    friend class Transaction;
    Session* session_;
    QString name_;
    QStringList params_;
    bool connected_ = false;
    QList<DataSet*> dataSets_;
    Transaction* transaction_ = nullptr;
};

} // namespace db
