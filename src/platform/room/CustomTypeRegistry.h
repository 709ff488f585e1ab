#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <typeindex>
#include <vector>

#include "platform/wire/Value.h"

namespace platform::room {

// The application's own record types, each registered under a one-byte type code with a
// function pair that turns a value into payload bytes and back. The room service carries
// the code and the payload; only the application looks inside. Process-wide.
class CustomTypeRegistry {
public:
    template <typename T>
    using Serializer = std::function<wire::Bytes(const T&)>;
    template <typename T>
    using Deserializer = std::function<std::optional<T>(std::span<const uint8_t>)>;

    // False (and nothing changes) when the code or the type is already registered.
    template <typename T>
    static bool Register(uint8_t code, Serializer<T> serialize, Deserializer<T> deserialize) {
        std::lock_guard lock(Mutex());
        auto& byType = ByType();
        if (byType.count(std::type_index(typeid(T))) != 0 || Codes().count(code) != 0) {
            return false;
        }
        byType.emplace(std::type_index(typeid(T)), Entry{code, std::any(std::move(serialize)),
                                                         std::any(std::move(deserialize))});
        Codes().emplace(code, std::type_index(typeid(T)));
        return true;
    }

    static bool IsRegistered(uint8_t code) {
        std::lock_guard lock(Mutex());
        return Codes().count(code) != 0;
    }

    // None when T is not registered.
    template <typename T>
    static std::optional<wire::Value> ToValue(const T& value) {
        auto entry = Find<T>();
        if (!entry) {
            return std::nullopt;
        }
        return wire::Value(wire::CustomValue{entry->m_nCode, Ser<T>(*entry)(value)});
    }

    template <typename T>
    static std::optional<wire::Value> ToArrayValue(const std::vector<T>& values) {
        auto entry = Find<T>();
        if (!entry) {
            return std::nullopt;
        }
        wire::CustomArray array{entry->m_nCode, {}};
        for (const T& v : values) {
            array.m_Elements.push_back(Ser<T>(*entry)(v));
        }
        return wire::Value(std::move(array));
    }

    // The value as T: only a custom value of T's own code whose payload T's reader accepts.
    template <typename T>
    static std::optional<T> FromValue(const wire::Value& value) {
        auto entry = Find<T>();
        const auto* custom = value.Get<wire::CustomValue>();
        if (!entry || custom == nullptr || custom->m_nCode != entry->m_nCode) {
            return std::nullopt;
        }
        return De<T>(*entry)(custom->m_Payload);
    }

    template <typename T>
    static std::optional<std::vector<T>> ArrayFromValue(const wire::Value& value) {
        auto entry = Find<T>();
        const auto* array = value.Get<wire::CustomArray>();
        if (!entry || array == nullptr || array->m_nCode != entry->m_nCode) {
            return std::nullopt;
        }
        std::vector<T> out;
        for (const wire::Bytes& b : array->m_Elements) {
            auto v = De<T>(*entry)(b);
            if (!v) {
                return std::nullopt;
            }
            out.push_back(std::move(*v));
        }
        return out;
    }

    // Forgets every registration (tests only).
    static void Clear() {
        std::lock_guard lock(Mutex());
        ByType().clear();
        Codes().clear();
    }

private:
    struct Entry {
        uint8_t m_nCode = 0;
        std::any m_Serialize;
        std::any m_Deserialize;
    };

    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::map<std::type_index, Entry>& ByType() {
        static std::map<std::type_index, Entry> byType;
        return byType;
    }
    static std::map<uint8_t, std::type_index>& Codes() {
        static std::map<uint8_t, std::type_index> codes;
        return codes;
    }

    template <typename T>
    static std::optional<Entry> Find() {
        std::lock_guard lock(Mutex());
        auto it = ByType().find(std::type_index(typeid(T)));
        if (it == ByType().end()) {
            return std::nullopt;
        }
        return it->second;
    }
    template <typename T>
    static const Serializer<T>& Ser(const Entry& e) {
        return *std::any_cast<Serializer<T>>(&e.m_Serialize);
    }
    template <typename T>
    static const Deserializer<T>& De(const Entry& e) {
        return *std::any_cast<Deserializer<T>>(&e.m_Deserialize);
    }
};

}  // namespace platform::room
