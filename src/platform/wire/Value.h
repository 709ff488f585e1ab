#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::wire {

using Bytes = std::vector<uint8_t>;

// An application value that the room service carries without looking inside: the type code
// names the application's record type, the payload holds its bytes.
struct CustomValue {
    uint8_t m_nCode = 0;
    Bytes m_Payload;
    bool operator==(const CustomValue&) const = default;
};

// An array whose elements are all of one custom type.
struct CustomArray {
    uint8_t m_nCode = 0;
    std::vector<Bytes> m_Elements;
    bool operator==(const CustomArray&) const = default;
};

// Hashtable keys are either text or a byte.
using Key = std::variant<std::string, uint8_t>;

struct Entry;
class Value;

// An insertion-ordered table: iteration, encoding and change notifications keep the order in
// which keys were first set, so a receiver sees the changes in the order they were made.
class Hashtable {
public:
    Hashtable();
    ~Hashtable();
    Hashtable(const Hashtable&);
    Hashtable(Hashtable&&) noexcept;
    Hashtable& operator=(const Hashtable&);
    Hashtable& operator=(Hashtable&&) noexcept;

    // Replaces the value of an existing key in place or appends a new entry.
    void Set(const Key& key, Value value);
    const Value* Find(const Key& key) const;
    bool Contains(const Key& key) const { return Find(key) != nullptr; }
    bool Erase(const Key& key);
    std::size_t Size() const;
    bool Empty() const;
    void Clear();

    // Appends without looking for the key; for the decoder, which has checked uniqueness.
    void AppendUnchecked(Key key, Value value);

    const std::vector<Entry>& Entries() const { return m_Entries; }

    bool operator==(const Hashtable& other) const;

private:
    std::vector<Entry> m_Entries;
};

// The typed values of the wire. Index order is the wire's type tag order minus one.
enum class E_TYPE : uint8_t {
    NULL_VALUE = 0,
    BOOL = 1,
    BYTE = 2,
    INT32 = 3,
    INT32_ARRAY = 4,
    STRING = 5,
    HASHTABLE = 6,
    CUSTOM = 7,
    CUSTOM_ARRAY = 8,
    NUM = 9,
};

class Value {
public:
    using Storage = std::variant<std::monostate, bool, uint8_t, int32_t, std::vector<int32_t>,
                                 std::string, Hashtable, CustomValue, CustomArray>;

    Value() = default;
    Value(bool b) : m_Storage(b) {}
    Value(uint8_t n) : m_Storage(n) {}
    Value(int32_t n) : m_Storage(n) {}
    Value(std::vector<int32_t> a) : m_Storage(std::move(a)) {}
    Value(std::string s) : m_Storage(std::move(s)) {}
    Value(const char* s) : m_Storage(std::string(s)) {}
    Value(Hashtable t) : m_Storage(std::move(t)) {}
    Value(CustomValue c) : m_Storage(std::move(c)) {}
    Value(CustomArray c) : m_Storage(std::move(c)) {}

    E_TYPE Type() const { return static_cast<E_TYPE>(m_Storage.index()); }
    bool IsNull() const { return Type() == E_TYPE::NULL_VALUE; }

    // Typed access: the pointer is null when the value holds another type. No conversion
    // between numeric widths.
    template <typename T>
    const T* Get() const {
        return std::get_if<T>(&m_Storage);
    }

    const Storage& GetStorage() const { return m_Storage; }
    bool operator==(const Value& other) const { return m_Storage == other.m_Storage; }

private:
    Storage m_Storage;
};

struct Entry {
    Key m_Key;
    Value m_Value;
    bool operator==(const Entry&) const = default;
};

// A readable form for logs and test failure messages.
std::string ToDebugString(const Value& value);
std::string ToDebugString(const Key& key);

}  // namespace platform::wire

std::string NameOf(platform::wire::E_TYPE type);
