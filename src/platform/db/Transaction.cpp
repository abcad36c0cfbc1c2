#include "platform/db/Transaction.h"

#include "platform/db/DataSet.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"

#include <QPointer>
#include <algorithm>

namespace db {

Transaction::Transaction(Database* database) : database_(database), root_(this)
{
    if (!database)
        throw Error(QStringLiteral("A transaction needs a database."));
    if (database->transaction_)
        root_ = database->transaction_;
    else
        database->transaction_ = this;
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            rollback();
        } catch (...) {
        }
    }
    if (database_->transaction_ == this)
        database_->transaction_ = nullptr;
}

bool Transaction::active() const { return !done_ && !root_->undone_; }

void Transaction::enlist(const std::shared_ptr<detail::TableFile>& file)
{
    Transaction* root = root_;
    if (root->done_ || root->undone_)
        throw Error(QStringLiteral("The changes of this command were undone because a step failed."));
    if (std::find(root->files_.begin(), root->files_.end(), file) != root->files_.end())
        return;
    if (!file->inTransaction())
        file->begin();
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
    finish(true);
}

void Transaction::rollback()
{
    done_ = true;
    QString reread;
    if (root_ != this) {
        if (!root_->undone_ && !root_->done_)
            reread = root_->finish(false);
    } else if (!undone_) {
        reread = finish(false);
    }
    if (!reread.isEmpty())
        throw Error(reread);
}

QString Transaction::finish(bool commit)
{
    std::vector<std::shared_ptr<detail::TableFile>> files;
    files.swap(files_);
    if (commit) {
        done_ = true;
        if (database_->transaction_ == this)
            database_->transaction_ = nullptr;
        for (size_t i = 0; i < files.size(); ++i) {
            try {
                files[i]->commit();
            } catch (...) {
                // What is not committed yet is undone, and its cursors re-read their rows.
                files_.assign(files.begin() + qsizetype(i), files.end());
                undone_ = false;
                const QString reread = finish(false);
                if (reread.isEmpty())
                    throw;
                try {
                    throw;
                } catch (const Error& failure) {
                    throw Error(failure.message() + QLatin1Char(' ') + reread);
                }
            }
        }
        return {};
    }
    undone_ = true;
    if (database_->transaction_ == this)
        database_->transaction_ = nullptr;
    QStringList failures;
    for (const auto& file : files) {
        file->rollback();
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
