/*
 * Turns field values into printed text and serves rows held in memory by field name.
 * MemoryRecords::value resolves the name to a field index through indexOf, then the index to a
 * place in the row or to a value fixed for every row. RecordSource::text passes what value returns
 * through printedText.
 */
#include "platform/report/Records.h"

#include "platform/report/PageModel.h"

#include <QDate>
#include <cmath>
#include <vector>

namespace report {

namespace {

// Scores, counts and places are small whole numbers, printed on every row of a list: each made once.
const QString& smallWholeNumber(int n)
{
    // Filled on first use; n must lie in 0 to 999, which the caller checks, as the index is not
    // tested here.
    static const std::vector<QString> texts = [] {
        std::vector<QString> made;
        for (int i = 0; i < 1000; ++i)
            made.push_back(QString::number(i));
        return made;
    }();
    return texts[size_t(n)];
}

} // namespace

QString printedText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (d >= 0 && d < 1000 && std::floor(d) == d)
            return smallWholeNumber(int(d));
        // Below 1e15 a whole number fits qint64 and prints in full, so 1234567 does not turn to
        // exponent form.
        if (std::floor(d) == d && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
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

MemoryRecords::MemoryRecords(QStringList fields, std::vector<int> places, QHash<int, QVariant> fixed,
                             std::vector<QVariantList> rows)
    : fields_(std::move(fields)), places_(std::move(places)), rows_(std::move(rows))
{
    // Fields without a place get -1, which value reads as a blank.
    places_.resize(size_t(fields_.size()), -1);
    for (auto f = fixed.constBegin(); f != fixed.constEnd(); ++f)
        if (f.key() >= 0 && f.key() < int(places_.size())) {
            // The first fixed value is marked -2, the second -3, and so on, clear of the -1 of a
            // blank; value turns -3 back into fixed_[1]. A fixed value overrides the place given
            // for its field.
            places_[size_t(f.key())] = kFixed - int(fixed_.size());
            fixed_.push_back(f.value());
        }
}

int MemoryRecords::indexOf(const QString& fieldName) const
{
    // The same text where a kept name's text stands is that name: the kept copy holds its text, so the
    // place cannot be freed and given to another string while it is kept.
    for (const auto& [name, index] : recent_)
        if (name.constData() == fieldName.constData() && name.size() == fieldName.size())
            return index;
    constexpr size_t kRecent = 32;
    if (const auto found = asked_.constFind(fieldName); found != asked_.constEnd()) {
        // A name enters this list when asked again, not the first time; once 32 are kept, later
        // ones go on being found by hash.
        if (recent_.size() < kRecent)
            recent_.emplace_back(fieldName, *found);
        return *found;
    }
    int index = -1;
    // Case is ignored and the first match wins where names repeat. An unknown name is not
    // remembered, so each request for it walks the whole list.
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
    // Tested after the name, so an unknown field throws even past the last row; fixed values are
    // blank there too.
    if (eof())
        return {};
    if (places_.empty()) {
        const QVariantList& row = rows_[pos_];
        return index < row.size() ? row[index] : QVariant();
    }
    const int place = places_[size_t(index)];
    if (place <= kFixed)
        return fixed_[size_t(kFixed - place)];
    const QVariantList& row = rows_[pos_];
    return place >= 0 && place < row.size() ? row[place] : QVariant();
}

} // namespace report
