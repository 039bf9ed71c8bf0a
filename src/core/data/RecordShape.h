#pragma once

#include <QVariantMap>

#include <initializer_list>

// Records of fixed keys (the offline events, the test table's short records) made from
// a shape: the keys with empty values. Copying the shape takes its tree as it stands (no
// key compared, nothing rebalanced), and the values then go in along the keys, in their
// sorted order.
class RecordShape
{
public:
    // The shape of a record of these keys, given in their sorted order.
    static QVariantMap shapeOf(std::initializer_list<QString> sortedKeys);
    // A record of the shape's keys with these values, one a key in the keys' order.
    static QVariantMap recordFrom(const QVariantMap &shape, std::initializer_list<QVariant> sortedValues);
};
