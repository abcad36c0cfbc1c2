#pragma once
// A command that writes many records runs in one transaction: all or nothing over every table file of
// its database that it writes, with one commit, even when the process dies or the machine stops in the
// middle of it. Single posts outside a transaction commit on their own.
//
// The first file written runs the transaction on its connection and every further file is attached to
// it, and SQLite attaches at most ten files to one connection: a transaction writes at most maxFiles
// table files. A write to one more is refused with a message of its own, and the whole transaction is
// undone.

#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

namespace db {

class Database;
namespace detail { class TableFile; }

class Transaction {
public:
    // The most table files one transaction writes: the one whose connection runs it and ten attached.
    static constexpr int maxFiles = 11;

    // Starts a transaction on database; inside another one it joins it (only the outermost commits,
    // and an inner one destroyed uncommitted undoes the whole).
    explicit Transaction(Database* database);
    // One transaction over the table files of several databases (a registry's folder and a match's):
    // their files commit as one. A database that runs a transaction already brings this one into it;
    // databases in two different transactions are refused.
    explicit Transaction(std::initializer_list<Database*> databases);
    // Rolls back when not committed. It cannot throw: a cursor that cannot re-read its rows is closed
    // and tells why when it is next used (see DataSet::reloadAfterRollback).
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits every table file written since the start, as one. Throws db::Error when the transaction
    // was undone already or cannot be committed (a lock held by another user past the busy timeout:
    // BusyError); then every file is rolled back and the message says nothing was changed. Where the
    // disk failed inside the commit (UncertainCommitError) the changes may be stored all the same, which
    // the message says instead.
    void commit();
    // Undoes every write since the start; the cursors on the files written re-read their rows. Throws
    // db::Error, once everything is undone, naming each cursor that could not (it is closed). commit()
    // adds the same to the message of a failed commit.
    void rollback();
    bool active() const;

    // Engine use: the first write to a file inside the transaction takes its write lock here.
    void enlist(const std::shared_ptr<detail::TableFile>& file);

private:
    // Commits every file written as one; on a failure undoes everything and throws the user's message.
    void commitAll();
    // Undoes every file written; gives what could not be read again, empty when all was.
    QString undoAll();
    void release();              // this transaction is no longer its databases' transaction
    std::vector<Database*> databases_; // those whose transaction this one is (the outermost only)
    Transaction* root_; // the outermost transaction; this when outermost
    bool done_ = false;
    bool undone_ = false;
    std::vector<std::shared_ptr<detail::TableFile>> files_;
};

namespace detail {

// The write lock around one write: joins the database's transaction, or takes the lock and commits
// on its own. Rolls back when destroyed before commit().
class WriteScope {
public:
    WriteScope(const std::shared_ptr<TableFile>& file, Transaction* transaction);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    void commit();
    bool ownsLock() const { return owns_; }

private:
    std::shared_ptr<TableFile> file_;
    bool owns_ = false;
};

} // namespace detail
} // namespace db
