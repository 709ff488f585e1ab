/*
 * Implements the insertion-ordered table and the readable text of wire values and their types. The
 * table is a plain vector of entries searched from the front, so each lookup takes time in
 * proportion to its size. Keys stay unique because the checked setter searches before it appends,
 * while the unchecked append leaves that duty to its caller. The text functions call each other: a
 * table prints its keys and its values through them, so nested tables come out nested.
 */
#include "platform/wire/Value.h"

#include <algorithm>

namespace platform::wire {

// Entry holds a Value and a Value can hold a Hashtable, so Entry is still incomplete where the
// class is declared. These members need the complete type, hence their defaults stand here and not
// in the header.
Hashtable::Hashtable() = default;
Hashtable::~Hashtable() = default;
Hashtable::Hashtable(const Hashtable&) = default;
Hashtable::Hashtable(Hashtable&&) noexcept = default;
Hashtable& Hashtable::operator=(const Hashtable&) = default;
Hashtable& Hashtable::operator=(Hashtable&&) noexcept = default;

void Hashtable::Set(const Key& key, Value value) {
    for (Entry& entry : m_Entries) {
        // Keys compare by alternative first, so the byte 1 and the text "1" are two different
        // keys.
        if (entry.m_Key == key) {
            entry.m_Value = std::move(value);
            return;
        }
    }
    m_Entries.push_back(Entry{key, std::move(value)});
}

// The pointer leads into the vector: an append, an erase or a clear can leave it dangling, so use
// it before changing the table.
const Value* Hashtable::Find(const Key& key) const {
    for (const Entry& entry : m_Entries) {
        if (entry.m_Key == key) {
            return &entry.m_Value;
        }
    }
    return nullptr;
}

// Later entries move up and keep their order. A key that is erased and set again goes to the end.
bool Hashtable::Erase(const Key& key) {
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                           [&](const Entry& e) { return e.m_Key == key; });
    if (it == m_Entries.end()) {
        return false;
    }
    m_Entries.erase(it);
    return true;
}

std::size_t Hashtable::Size() const {
    return m_Entries.size();
}
bool Hashtable::Empty() const {
    return m_Entries.empty();
}
void Hashtable::Clear() {
    m_Entries.clear();
}

// With a duplicate key, Find and Erase would reach only the first of the two entries, and Size
// would count both.
void Hashtable::AppendUnchecked(Key key, Value value) {
    m_Entries.push_back(Entry{std::move(key), std::move(value)});
}

// Order counts: a table filled with a then b differs from one filled with b then a, even with
// equal values.
bool Hashtable::operator==(const Hashtable& other) const {
    return m_Entries == other.m_Entries;
}

std::string ToDebugString(const Key& key) {
    if (const auto* s = std::get_if<std::string>(&key)) {
        return "\"" + *s + "\"";
    }
    return "b" + std::to_string(std::get<uint8_t>(key));
}

namespace {

std::string IntList(const std::vector<int32_t>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i ? "," : "") + std::to_string(values[i]);
    }
    return out + "]";
}

}  // namespace

std::string ToDebugString(const Value& value) {
    // Type() is the index of the stored alternative, so the Get in each case asks for the type
    // that is held and cannot return null.
    switch (value.Type()) {
        case E_TYPE::NULL_VALUE:
            return "null";
        case E_TYPE::BOOL:
            return *value.Get<bool>() ? "true" : "false";
        case E_TYPE::BYTE:
            return "b" + std::to_string(*value.Get<uint8_t>());
        case E_TYPE::INT32:
            return std::to_string(*value.Get<int32_t>());
        case E_TYPE::INT32_ARRAY:
            return IntList(*value.Get<std::vector<int32_t>>());
        case E_TYPE::STRING:
            return "\"" + *value.Get<std::string>() + "\"";
        case E_TYPE::HASHTABLE: {
            std::string out = "{";
            bool first = true;
            for (const Entry& e : value.Get<Hashtable>()->Entries()) {
                out += (first ? "" : ",") + ToDebugString(e.m_Key) + ":" + ToDebugString(e.m_Value);
                first = false;
            }
            return out + "}";
        }
        case E_TYPE::CUSTOM: {
            const CustomValue& c = *value.Get<CustomValue>();
            // Only the code and size are printed, as the payload is opaque here: code 3 with 12
            // bytes reads "custom3(12 bytes)".
            return "custom" + std::to_string(c.m_nCode) + "(" + std::to_string(c.m_Payload.size()) +
                   " bytes)";
        }
        case E_TYPE::CUSTOM_ARRAY: {
            const CustomArray& c = *value.Get<CustomArray>();
            return "custom" + std::to_string(c.m_nCode) + "[" +
                   std::to_string(c.m_Elements.size()) + "]";
        }
        case E_TYPE::NUM:
            break;
    }
    return "?";
}

}  // namespace platform::wire

std::string NameOf(platform::wire::E_TYPE type) {
    using platform::wire::E_TYPE;
    switch (type) {
        case E_TYPE::NULL_VALUE:
            return "NULL_VALUE";
        case E_TYPE::BOOL:
            return "BOOL";
        case E_TYPE::BYTE:
            return "BYTE";
        case E_TYPE::INT32:
            return "INT32";
        case E_TYPE::INT32_ARRAY:
            return "INT32_ARRAY";
        case E_TYPE::STRING:
            return "STRING";
        case E_TYPE::HASHTABLE:
            return "HASHTABLE";
        case E_TYPE::CUSTOM:
            return "CUSTOM";
        case E_TYPE::CUSTOM_ARRAY:
            return "CUSTOM_ARRAY";
        case E_TYPE::NUM:
            return "NUM";
    }
    return "NUM";
}
