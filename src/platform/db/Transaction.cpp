#include "platform/db/Transaction.h"

#include "platform/db/DataSet.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"

#include <QPointer>
#include <algorithm>

namespace db {

Transaction::Transaction(Database* database) : Transaction({database}) {}

Transaction::Transaction(std::initializer_list<Database*> databases) : root_(this)
{
    // A database's transaction is always an outermost one.
    for (Database* database : databases) {
        if (!database)
            throw Error(QStringLiteral("A transaction needs a database."));
        if (database->transaction_ && root_ == this)
            root_ = database->transaction_;
        else if (database->transaction_ && database->transaction_ != root_)
            throw Error(QStringLiteral("Two commands running at once cannot share one transaction."));
    }
    for (Database* database : databases) {
        if (!database->transaction_) {
            database->transaction_ = root_;
            root_->databases_.push_back(database);
        }
    }
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            rollback();
        } catch (...) {
        }
    }
    release();
}

void Transaction::release()
{
    for (Database* database : databases_)
        if (database->transaction_ == this)
            database->transaction_ = nullptr;
    databases_.clear();
}

bool Transaction::active() const { return !done_ && !root_->undone_; }

void Transaction::enlist(const std::shared_ptr<detail::TableFile>& file)
{
    Transaction* root = root_;
    if (root->done_ || root->undone_)
        throw Error(QStringLiteral("The changes of this command were undone because a step failed."));
    if (std::find(root->files_.begin(), root->files_.end(), file) != root->files_.end())
        return;
    if (file->inTransaction())
        return; // another database's transaction on the same file writes and commits it
    if (root->files_.size() >= size_t(maxFiles)) {
        // SQLite would refuse the attachment with a message of its own, and the command would go on
        // with what it wrote so far: the whole is undone here, so that nothing of it can be committed.
        const QString reread = root->undoAll();
        QString message = QStringLiteral("This command would write more than %1 table files at once, more than one "
                                         "transaction can hold (%2 would be the next); nothing was changed.")
                              .arg(maxFiles)
                              .arg(file->fileName());
        if (!reread.isEmpty())
            message += QLatin1Char(' ') + reread;
        throw Error(message);
    }
    // The first file's connection runs the transaction; every further file is attached to it.
    if (root->files_.empty())
        file->begin();
    else
        file->joinHost(*root->files_.front());
    root->files_.push_back(file);
}

void Transaction::commit()
{
    if (root_->undone_) {
        done_ = true;
        throw Error(QStringLiteral("The changes of this command were undone because a step failed."));
    }
    if (root_ != this) {
        done_ = true;
        return;
    }
    commitAll();
}

void Transaction::rollback()
{
    done_ = true;
    QString reread;
    if (root_ != this) {
        if (!root_->undone_ && !root_->done_)
            reread = root_->undoAll();
    } else if (!undone_) {
        reread = undoAll();
    }
    if (!reread.isEmpty())
        throw Error(reread);
}

namespace {

using Files = std::vector<std::shared_ptr<detail::TableFile>>;

// Every attached file keeps a read on the host's connection through its commit, so that no other
// process writes to it before its own connection has taken the commit as its own.
void holdAttachedAcrossCommit(const Files& files)
{
    for (size_t i = 1; i < files.size(); ++i)
        files[i]->holdAcrossCommit();
}

// After the host's commit or rollback the attached files read and write on their own connections again.
void leaveHost(const Files& files, bool committed)
{
    for (size_t i = 1; i < files.size(); ++i)
        files[i]->leaveHost(committed);
}

// The cursors on the files re-read their rows; what could not, joined into one text.
QString rereadCursors(const Files& files)
{
    QStringList failures;
    for (const auto& file : files) {
        std::vector<QPointer<DataSet>> cursors;
        for (DataSet* dataSet : file->dataSets())
            cursors.emplace_back(dataSet);
        for (const auto& cursor : cursors) {
            if (cursor && cursor->active()) {
                try {
                    cursor->reloadAfterRollback();
                } catch (const Error& error) {
                    failures << error.message();
                }
            }
        }
    }
    return failures.join(QLatin1Char(' '));
}

// A commit that failed, everything undone, as the user reads it: a lock names the files of the command.
// Only where the disk failed inside the commit may it have been stored all the same: that is said, and
// never that nothing was changed.
[[noreturn]] void throwCommitFailure(const Error& failure, const Files& files, const QString& reread)
{
    if (const auto* uncertain = dynamic_cast<const UncertainCommitError*>(&failure)) {
        QStringList names;
        for (const auto& file : files)
            names << file->fileName();
        QString message = QStringLiteral("The disk failed while the changes of this command were being stored in %1 "
                                         "(%2): whether they were stored is told only when the files are read "
                                         "again. Open them again to see what they hold.")
                              .arg(names.join(QStringLiteral(", ")), uncertain->detail());
        if (!reread.isEmpty())
            message += QLatin1Char(' ') + reread;
        throw UncertainCommitError(message, uncertain->detail());
    }
    const bool busy = dynamic_cast<const BusyError*>(&failure) != nullptr;
    QString message = failure.message() + QStringLiteral(" Nothing was changed.");
    if (busy && files.size() > 1) {
        QStringList names;
        for (const auto& file : files)
            names << file->fileName();
        message = QStringLiteral("A table file of this command (%1) is locked by another user; nothing was changed. "
                                 "Try again in a moment.")
                      .arg(names.join(QStringLiteral(", ")));
    } else if (busy) {
        message = QStringLiteral("The table file %1 is locked by another user; nothing was changed. Try again in a moment.")
                      .arg(files.front()->fileName());
    }
    if (!reread.isEmpty())
        message += QLatin1Char(' ') + reread;
    if (busy)
        throw BusyError(message);
    throw Error(message);
}

} // namespace

void Transaction::commitAll()
{
    Files files;
    files.swap(files_);
    done_ = true;
    release();
    if (files.empty())
        return;
    holdAttachedAcrossCommit(files);
    try {
        files.front()->commit(); // one commit for every file: all of them or none
    } catch (const Error& failure) {
        // What could not be committed is undone, and its cursors re-read their rows.
        files_ = files;
        throwCommitFailure(failure, files, undoAll());
    } catch (...) {
        files_ = files;
        undoAll();
        throw;
    }
    leaveHost(files, true);
}

QString Transaction::undoAll()
{
    Files files;
    files.swap(files_);
    undone_ = true;
    release();
    if (!files.empty()) {
        files.front()->rollback(); // undoes the attached files as well
        leaveHost(files, false);
    }
    return rereadCursors(files);
}

namespace detail {

WriteScope::WriteScope(const std::shared_ptr<TableFile>& file, Transaction* transaction) : file_(file)
{
    if (transaction && transaction->active()) {
        transaction->enlist(file);
    } else if (transaction) {
        throw Error(QStringLiteral("The changes of this command were undone because a step failed."));
    } else if (!file->inTransaction()) {
        file->begin();
        owns_ = true;
    }
}

WriteScope::~WriteScope()
{
    if (owns_)
        file_->rollback();
}

void WriteScope::commit()
{
    if (!owns_)
        return;
    try {
        file_->commit();
    } catch (...) {
        file_->rollback();
        owns_ = false;
        throw;
    }
    owns_ = false;
}

} // namespace detail
} // namespace db
