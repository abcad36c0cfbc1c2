#include "platform/report/Records.h"

#include "platform/report/PageModel.h"

#include <QDate>
#include <cmath>

namespace report {

QString printedText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::floor(d) == d && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

QString RecordSource::text(const QString& fieldName) const { return printedText(value(fieldName)); }

MemoryRecords::MemoryRecords(QStringList fields, std::vector<QVariantList> rows)
    : fields_(std::move(fields)), rows_(std::move(rows))
{
}

int MemoryRecords::indexOf(const QString& fieldName) const
{
    if (const auto found = asked_.constFind(fieldName); found != asked_.constEnd())
        return *found;
    int index = -1;
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(fieldName, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    if (index >= 0)
        asked_.insert(fieldName, index);
    return index;
}

QVariant MemoryRecords::value(const QString& fieldName) const
{
    const int index = indexOf(fieldName);
    if (index < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(fieldName));
    if (eof())
        return {};
    const QVariantList& row = rows_[pos_];
    return index < row.size() ? row[index] : QVariant();
}

} // namespace report
