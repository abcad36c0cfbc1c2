#pragma once
// The data module: the database session, the two database connections and every table and query.
// (A first outline: the module's components arrive with the data layer.)

#include <QObject>

namespace db {
class Database;
}

class TDataModule1 : public QObject {
    Q_OBJECT
public:
    explicit TDataModule1(QObject* parent = nullptr);
    ~TDataModule1() override;

    db::Database* Database2 = nullptr; // "TROVA Scores": the open match's folder
};

extern TDataModule1* DataModule1;
