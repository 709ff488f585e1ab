#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

// The common base of the saved records: each one loads all its fields from the preferences
// store and writes them back when they changed. The record manager keeps each record on a child
// object of its own; a record also works on its own, without an object.
class SaveData : public platform::Component {
public:
    enum class E_ID : int32_t {
        INVALID = -1,
        USER = 0,
        GAME_LOG = 1,
        ONLINE = 2,
        TUTORIAL = 3,
        NUM = 4,
    };

    virtual void Init(E_ID id) { m_eID = id; }
    // Writes the record when force is true or something changed since the last load or save.
    virtual void Save(bool force) = 0;
    // Replaces every field by its stored value or its default.
    virtual void Load() = 0;

    E_ID m_eID = E_ID::INVALID;
};

std::string NameOf(SaveData::E_ID value);
