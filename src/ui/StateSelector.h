#pragma once

#include <QHash>
#include <optional>

// The states a control can be in; each is either selected or not.
enum class ControlState { Up, Down, Hover, Disabled, Focused };

inline size_t qHash(ControlState s, size_t seed = 0) { return ::qHash(int(s), seed); }

// A table from (state, selected) to a value: a default value, an optional default
// selected value and values for single states. A state without its own value takes,
// when selected, the default selected value, and otherwise (or when there is none)
// the default value.
template<typename T>
class StateSelector
{
public:
    std::optional<T> defaultValue;
    std::optional<T> defaultSelectedValue;

    void setDefault(const T &v) { defaultValue = v; }
    void setDefaultSelected(const T &v) { defaultSelectedValue = v; }
    void setValue(ControlState s, bool selected, const T &v) { (selected ? m_selected : m_unselected).insert(s, v); }
    void clearValue(ControlState s, bool selected) { (selected ? m_selected : m_unselected).remove(s); }
    void clear() { defaultValue.reset(); defaultSelectedValue.reset(); m_selected.clear(); m_unselected.clear(); }
    bool isEmpty() const { return !defaultValue && !defaultSelectedValue && m_selected.isEmpty() && m_unselected.isEmpty(); }

    // The value shown in state s; none when the selector holds nothing that applies.
    std::optional<T> select(ControlState s, bool selected) const
    {
        const auto &own = selected ? m_selected : m_unselected;
        auto it = own.constFind(s);
        if (it != own.constEnd())
            return *it;
        if (selected && defaultSelectedValue)
            return defaultSelectedValue;
        return defaultValue;
    }

private:
    QHash<ControlState, T> m_unselected;
    QHash<ControlState, T> m_selected;
};
