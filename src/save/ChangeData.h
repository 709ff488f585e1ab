#pragma once

#include <utility>

// A value that remembers whether it was assigned since the last UnChange, so that a record
// writes only the values that were touched. Assigning marks it changed even when the value is
// equal.
template <typename T>
class ChangeData {
public:
    ChangeData() = default;
    explicit ChangeData(T value) : m_value(std::move(value)) {}

    const T& Value() const { return m_value; }
    void SetValue(T value) {
        m_value = std::move(value);
        m_bChanged = true;
    }
    bool IsChanged() const { return m_bChanged; }
    void UnChange() { m_bChanged = false; }

private:
    T m_value{};
    bool m_bChanged = false;
};
