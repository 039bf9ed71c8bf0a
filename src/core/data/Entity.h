#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <type_traits>

template <class R> class EntityFields;

// Base of every record that crosses the wire or the local store. It holds no data; it
// carries the one fill rule all records share and the debug text.
//
// Fill rule (a record runs it from its constructor through its EntityFields table):
// each setter is listed under its read key (the setter's name without "set", first
// letter lowered). A value that is absent, none, false, 0, not-a-number or the empty
// text is skipped so the field keeps its default; any other value is converted to the
// setter's argument type (see convert()). Public data members are copied without the
// skip. Keys that match nothing are ignored.
//
// A record declares its table once and fills itself in its constructor:
//
//   class CardTO : public Entity {
//   public:
//       explicit CardTO(const QVariant &data = QVariant()) { fields().fill(*this, data); }
//       QString getName() const { return _name; }
//       void setName(const QString &v) { _name = v; }
//       QString className() const override { return QStringLiteral("CardTO"); }
//       static const EntityFields<CardTO> &fields() {
//           static const EntityFields<CardTO> t = [] {
//               EntityFields<CardTO> f;
//               f.set(QStringLiteral("name"), &CardTO::setName).get(QStringLiteral("name"), &CardTO::getName);
//               return f;
//           }();
//           return t;
//       }
//   protected:
//       QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }
//   private:
//       QString _name;
//   };
//
// Setter argument types: QString, qint32, double, bool, QDateTime, QVariant (the value
// unchanged), QVariantMap, QVariantList, or std::shared_ptr<R> of a record R (a new R
// filled from the value). A derived record starts its table with inherit(Base::fields()).
class Entity
{
public:
    virtual ~Entity() = default;

    // "ClassName [key=value, ...]" over every get-getter; passwords and tokens are
    // shown as "***".
    QString toString() const;
    virtual QString className() const = 0;

    // True for the values the fill skips.
    static bool isSkipped(const QVariant &v);

    // Conversions of the fill.
    // Text form: a number as its decimal text without exponent (1234567, 0.25), true
    // as "true", a list as its elements' texts joined by ",".
    static QString textOf(const QVariant &v);
    // A number with the fraction dropped toward zero, wrapped to 32 bits; text holding
    // a number gives that number; not-a-number, infinities and other text give 0.
    static qint32 int32Of(const QVariant &v);
    // A number; text that holds none gives not-a-number.
    static double realOf(const QVariant &v);
    // A date from a date value or from its text form (ISO 8601 or RFC 2822); invalid
    // otherwise.
    static QDateTime dateOf(const QVariant &v);

    // A text field as a plain-object value: none (an invalid QVariant) for a null text.
    static QVariant plainText(const QString &s) { return s.isNull() ? QVariant() : QVariant(s); }

    // Decimal text of a real without exponent; "NaN", "Infinity", "-Infinity".
    static QString numberText(double d);
    // The 32-bit wrap of a real (fraction dropped toward zero); 0 for not-a-number
    // and the infinities.
    static qint32 toInt32(double d);

    // Converts a fill value to a setter's argument type T.
    template <class T> static T convert(const QVariant &v);
    // The debug text of a getter's result.
    template <class T> static QString describeValue(const T &value);

protected:
    // The (getter name without "get", value text) pairs of toString().
    virtual QList<QPair<QString, QString>> describe() const = 0;
};

template <class T> struct EntityIsSharedPtr : std::false_type {};
template <class T> struct EntityIsSharedPtr<std::shared_ptr<T>> : std::true_type { using element = T; };

template <class T>
T Entity::convert(const QVariant &v)
{
    if constexpr (std::is_same_v<T, QString>) {
        return textOf(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return true;
    } else if constexpr (std::is_same_v<T, qint32>) {
        return int32Of(v);
    } else if constexpr (std::is_same_v<T, double>) {
        return realOf(v);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return dateOf(v);
    } else if constexpr (std::is_same_v<T, QVariant>) {
        return v;
    } else if constexpr (std::is_same_v<T, QVariantMap>) {
        return v.toMap();
    } else if constexpr (std::is_same_v<T, QVariantList>) {
        return v.toList();
    } else if constexpr (EntityIsSharedPtr<T>::value) {
        using Rec = typename EntityIsSharedPtr<T>::element;
        static_assert(std::is_base_of_v<Entity, Rec>, "a record setter takes a record derived from Entity");
        return std::make_shared<Rec>(v.typeId() == QMetaType::QVariantMap ? v : QVariant());
    } else {
        static_assert(sizeof(T) == 0, "no fill conversion for this setter type");
    }
}

template <class T>
QString Entity::describeValue(const T &value)
{
    if constexpr (std::is_same_v<T, QString>) {
        return value.isNull() ? QStringLiteral("null") : value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_arithmetic_v<T>) {
        return numberText(double(value));
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return value.isValid() ? value.toString(Qt::ISODateWithMs) : QStringLiteral("null");
    } else if constexpr (EntityIsSharedPtr<T>::value) {
        return value ? value->toString() : QStringLiteral("null");
    } else {
        return textOf(QVariant::fromValue(value));
    }
}

// The setter and getter table of one record class R.
template <class R>
class EntityFields
{
public:
    using Apply = std::function<void(R &, const QVariant &)>;
    using Describe = std::function<QString(const R &)>;

    // A setter read under key; its argument type picks the conversion.
    template <class B, class A>
    EntityFields &set(const QString &key, void (B::*setter)(A))
    {
        static_assert(std::is_base_of_v<B, R>);
        using T = std::remove_cv_t<std::remove_reference_t<A>>;
        m_setters.append({key, [setter](R &r, const QVariant &v) { (r.*setter)(Entity::convert<T>(v)); }});
        sortKeys();
        return *this;
    }
    // A public data member: the value is handed over without the skip.
    EntityFields &member(const QString &key, Apply apply)
    {
        m_members.append({key, std::move(apply)});
        sortKeys();
        return *this;
    }
    // A getter shown by toString() under name.
    template <class B, class T>
    EntityFields &get(const QString &name, T (B::*getter)() const)
    {
        static_assert(std::is_base_of_v<B, R>);
        m_getters.append({name, [getter](const R &r) {
                              using V = std::remove_cv_t<std::remove_reference_t<T>>;
                              return Entity::describeValue<V>((r.*getter)());
                          }});
        return *this;
    }
    // Takes over every entry of a base record's table.
    template <class B>
    EntityFields &inherit(const EntityFields<B> &base)
    {
        static_assert(std::is_base_of_v<B, R>);
        for (const auto &s : base.m_setters)
            m_setters.append({s.key, [f = s.apply](R &r, const QVariant &v) { f(r, v); }});
        for (const auto &m : base.m_members)
            m_members.append({m.key, [f = m.apply](R &r, const QVariant &v) { f(r, v); }});
        for (const auto &g : base.m_getters)
            m_getters.append({g.name, [f = g.describe](const R &r) { return f(r); }});
        sortKeys();
        return *this;
    }

    // Fills record from data (a plain object; anything else fills nothing).
    void fill(R &record, const QVariant &data) const
    {
        if (data.typeId() != QMetaType::QVariantMap)
            return;
        const QVariantMap map = data.toMap();
        if (map.isEmpty())
            return;
        // The values of the table's keys, found in one walk over both sorted key lists,
        // then applied in the table's order.
        QVarLengthArray<const QVariant *, 64> setterValues(m_setters.size(), nullptr);
        QVarLengthArray<const QVariant *, 16> memberValues(m_members.size(), nullptr);
        match(map, m_setters, m_setterOrder, setterValues.data());
        match(map, m_members, m_memberOrder, memberValues.data());
        for (qsizetype i = 0; i < m_setters.size(); ++i) {
            const QVariant *v = setterValues[i];
            if (v && !Entity::isSkipped(*v))
                m_setters.at(i).apply(record, *v);
        }
        for (qsizetype i = 0; i < m_members.size(); ++i)
            if (const QVariant *v = memberValues[i])
                m_members.at(i).apply(record, *v);
    }

    QList<QPair<QString, QString>> describe(const R &record) const
    {
        QList<QPair<QString, QString>> out;
        for (const auto &g : m_getters)
            out.append({g.name, g.describe(record)});
        return out;
    }

    // The read keys of the setters (tests, documentation).
    QStringList readKeys() const
    {
        QStringList keys;
        for (const auto &s : m_setters)
            keys << s.key;
        return keys;
    }

private:
    template <class> friend class EntityFields;
    struct SetterEntry { QString key; Apply apply; };
    struct GetterEntry { QString name; Describe describe; };

    // The entries' positions in the order of their keys (as a record's keys are kept),
    // equal keys in table order.
    static QList<qsizetype> keyOrder(const QList<SetterEntry> &entries)
    {
        QList<qsizetype> order(entries.size());
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(),
                         [&entries](qsizetype a, qsizetype b) { return entries.at(a).key < entries.at(b).key; });
        return order;
    }
    void sortKeys()
    {
        m_setterOrder = keyOrder(m_setters);
        m_memberOrder = keyOrder(m_members);
    }
    // The order of QString's compare (by UTF-16 unit); most keys met in the walk differ
    // at their first letter, which decides without the library's compare.
    static int keyCompare(const QString &a, const QString &b)
    {
        if (!a.isEmpty() && !b.isEmpty() && a.front() != b.front())
            return a.front().unicode() < b.front().unicode() ? -1 : 1;
        return QString::compare(a, b, Qt::CaseSensitive);
    }
    // values[i]: the record's value under entries[i].key, or nullptr.
    static void match(const QVariantMap &map, const QList<SetterEntry> &entries, const QList<qsizetype> &order,
                      const QVariant **values)
    {
        auto it = map.constBegin();
        qsizetype k = 0;
        while (it != map.constEnd() && k < order.size()) {
            const int c = keyCompare(it.key(), entries.at(order.at(k)).key);
            if (c < 0) {
                ++it;
            } else if (c > 0) {
                ++k;
            } else {
                values[order.at(k)] = &it.value();
                ++k;
            }
        }
    }

    QList<SetterEntry> m_setters;
    QList<SetterEntry> m_members;
    QList<GetterEntry> m_getters;
    QList<qsizetype> m_setterOrder;
    QList<qsizetype> m_memberOrder;
};
