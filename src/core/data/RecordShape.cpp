/*
 * Builds a map of fixed keys once, then copies it and fills in values by position instead of by
 * key.
 */
#include "RecordShape.h"

QVariantMap RecordShape::shapeOf(std::initializer_list<QString> sortedKeys)
{
    QVariantMap shape;
    for (const QString &key : sortedKeys)
        shape.insert(key, QVariant());
    return shape;
}

QVariantMap RecordShape::recordFrom(const QVariantMap &shape, std::initializer_list<QVariant> sortedValues)
{
    Q_ASSERT(qsizetype(sortedValues.size()) == shape.size());
    QVariantMap record = shape;
    auto value = sortedValues.begin();
    // Where the assertion is compiled out, the shorter side ends the loop: missing values leave
    // their keys empty, and surplus values are ignored.
    for (auto it = record.begin(); it != record.end() && value != sortedValues.end(); ++it, ++value)
        it.value() = *value;
    return record;
}
