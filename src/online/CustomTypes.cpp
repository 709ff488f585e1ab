/*
 * Translates the four record types to and from the bytes that travel between the devices of a
 * match. Register gives the registry one writer and one reader for each type code, and this has to
 * happen before the first payload arrives. A reader checks the length before it touches a byte,
 * then the field values, and returns nullopt at the first failure. RuleSetting and SyncDeclare
 * pass through shared scratch buffers, each under its own lock, while the other two types work
 * directly on the bytes.
 */
#include "online/CustomTypes.h"

#include <algorithm>

#include "framework/text/Defines.h"
#include "online/Utf16LE.h"
#include "online/WireCheck.h"
#include "platform/core/Log.h"
#include "platform/room/CustomTypeRegistry.h"

using platform::room::CustomTypeRegistry;
using platform::wire::Bytes;

namespace {

// The flag bytes stand before the eight 4-byte numbers: 3 + 8 * 4 = 35, which is
// RULE_SETTING_LENGTH. A new field changes both constants.
constexpr std::size_t RULE_SETTING_FLAGS = 3;
// Two bytes for each UTF-16 unit and one for the seat: 30 * 2 + 1 = 61.
constexpr std::size_t MAX_CHAT_LENGTH = CustomTypes::MAX_CHAT_MESSAGE_UNITS * 2 + 1;

// Writes the highest byte first, so 258 becomes 00 00 01 02, and returns the offset behind the
// number for the next call. The caller must leave four bytes of room, as the span's index is not
// checked.
std::size_t PutInt32(std::span<uint8_t> buffer, std::size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    // The shift has to be signed: it ends the loop by reaching -8.
    for (int shift = 24; shift >= 0; shift -= 8) {
        buffer[offset++] = static_cast<uint8_t>(bits >> shift);
    }
    return offset;
}

// The inverse of PutInt32: each step moves the earlier bytes up by eight bits and adds the next
// one. FF FF FF FF gives -1. Four bytes must be present from offset on.
int32_t GetInt32(std::span<const uint8_t> buffer, std::size_t offset) {
    uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bits = (bits << 8) | buffer[offset + i];
    }
    return static_cast<int32_t>(bits);
}

// The five changeable ways keep ranks 1..5, each once.
bool AreStrengthsValid(const std::array<int32_t, 5>& ranks) {
    // Used for the error lines only, but the order must match the list that IsRuleSettingValid
    // passes in.
    static constexpr const char* kNames[] = {"m_nStrengthOfAlmighty", "m_nStrengthOfJoker",
                                             "m_nStrengthOfFrontJack", "m_nStrengthOfBackJack",
                                             "m_nStrengthOfSame2"};
    // Six slots let a rank serve as its own index; slot 0 stays unused. With ranks 1, 2, 2, 4, 5
    // the third finds slot 2 taken and the setting is refused.
    std::array<bool, 6> taken{};
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        // Must come before the lookup below, since a rank of 9 would index past the array.
        if (!WireCheck::InRange(kNames[i], ranks[i], 1, 5)) {
            return false;
        }
        if (taken[static_cast<std::size_t>(ranks[i])]) {
            platform::Log::Error(std::string(kNames[i]) + ":" + std::to_string(ranks[i]) +
                                 "は不正");
            return false;
        }
        taken[static_cast<std::size_t>(ranks[i])] = true;
    }
    // Five different ranks within 1..5 use each rank exactly once, so no separate check for a
    // missing one is needed.
    return true;
}

// Both ends of a range are allowed, so an enum's upper end is NUM - 1. The chain stops at the
// first field that fails.
bool IsRuleSettingValid(const RuleSetting& rs) {
    return WireCheck::InRange("m_nLeastDeclareCardNumber", rs.m_nLeastDeclareCardNumber,
                              Defines::Game::LEAST_DECLARE_CARD_NUMBER_MIN,
                              Defines::Game::LEAST_DECLARE_CARD_NUMBER_MAX) &&
           WireCheck::InRange("m_nUseSame2", rs.m_nUseSame2, 0,
                              static_cast<int32_t>(NapoleonRule::E_SAME_2::NUM) - 1) &&
           WireCheck::InRange("m_nUseDeclareAllPass", rs.m_nUseDeclareAllPass, 0,
                              static_cast<int32_t>(NapoleonRule::E_DECLARE_ALL_PASS::NUM) - 1) &&
           AreStrengthsValid({rs.m_nStrengthOfAlmighty, rs.m_nStrengthOfJoker,
                              rs.m_nStrengthOfFrontJack, rs.m_nStrengthOfBackJack,
                              rs.m_nStrengthOfSame2});
}

// A bid names a suit and 11..20 picture cards; a pass carries suit NUM (or a suit the
// computer player had in mind) and a number no larger than a bid's.
bool IsSyncDeclareValid(const SyncDeclare& sd) {
    // The reader casts a raw byte to the enum, so the suit may match no enumerator. It is
    // therefore compared as a number.
    const auto suit = static_cast<int32_t>(sd.m_eSuit);
    if (!sd.m_bDeclare) {
        return WireCheck::InRange("m_eSuit", suit, 0, static_cast<int32_t>(Trump::E_SUIT::NUM)) &&
               WireCheck::InRange("m_nNumber", sd.m_nNumber, 0,
                                  NapoleonRule::MOST_DECLARE_CARD_NUMBER);
    }
    return WireCheck::InRange("m_eSuit", suit, 0, static_cast<int32_t>(Trump::E_SUIT::NUM) - 1) &&
           WireCheck::InRange("m_nNumber", sd.m_nNumber,
                              Defines::Game::LEAST_DECLARE_CARD_NUMBER_MIN,
                              NapoleonRule::MOST_DECLARE_CARD_NUMBER);
}

}  // namespace

void CustomTypes::Register() {
    // Held until all four types are registered, so a second caller cannot return before they are
    // known.
    std::lock_guard lock(registerLock);
    if (registered) {
        return;
    }
    // Every registration is tried, so one taken code does not keep the others away.
    bool ok = CustomTypeRegistry::Register<RuleSetting>(
        CODE_RULE_SETTING,
        [](const RuleSetting& v) {
            // The registry wants the bytes as a result, while the stream form appends to a buffer
            // and returns a count. The wrapper supplies an empty buffer and drops the count.
            Bytes out;
            SerializeStream_OLGC_RuleSetting(out, v);
            return out;
        },
        DeserializeStream_OLGC_RuleSetting);
    // The call stands to the left of "&& ok" so that it runs even when ok is already false.
    ok = CustomTypeRegistry::Register<SyncDeclare>(
             CODE_SYNC_DECLARE,
             [](const SyncDeclare& v) {
                 Bytes out;
                 SerializeStream_OLGC_Dec_SyncDeclare(out, v);
                 return out;
             },
             DeserializeStream_OLGC_Dec_SyncDeclare) &&
         ok;
    ok = CustomTypeRegistry::Register<SyncUseCard>(CODE_SYNC_USE_CARD, Serialize_OLGC_T_SyncUseCard,
                                                   Deserialize_OLGC_T_SyncUseCard) &&
         ok;
    ok = CustomTypeRegistry::Register<ChatData>(CODE_CHAT_DATA, Serialize_OLP_ChatData,
                                                Deserialize_OLP_ChatData) &&
         ok;
    if (!ok) {
        platform::Log::Error("CustomTypesは不正");
    }
    // Set after a failed registration too, so later calls do not try again.
    registered = true;
}

// Appends 35 bytes behind whatever outStream already holds and returns that number. The order of
// the fields is the wire format: a change here needs the same change in ReadRuleSetting, and all
// devices of a match must agree on it.
int16_t CustomTypes::SerializeStream_OLGC_RuleSetting(Bytes& outStream, const RuleSetting& value) {
    std::lock_guard lock(bufferRuleSettingLock);
    bufferRuleSetting[0] = value.m_bYoromeki ? 1 : 0;
    bufferRuleSetting[1] = value.m_bRequireJoker ? 1 : 0;
    bufferRuleSetting[2] = value.m_bUseJoker ? 1 : 0;
    std::size_t offset = RULE_SETTING_FLAGS;
    for (int32_t n :
         {value.m_nLeastDeclareCardNumber, value.m_nUseSame2, value.m_nUseDeclareAllPass,
          value.m_nStrengthOfAlmighty, value.m_nStrengthOfJoker, value.m_nStrengthOfFrontJack,
          value.m_nStrengthOfBackJack, value.m_nStrengthOfSame2}) {
        offset = PutInt32(bufferRuleSetting, offset, n);
    }
    outStream.insert(outStream.end(), bufferRuleSetting.begin(),
                     bufferRuleSetting.begin() + static_cast<std::ptrdiff_t>(offset));
    return static_cast<int16_t>(offset);
}

std::optional<RuleSetting> CustomTypes::DeserializeStream_OLGC_RuleSetting(
    std::span<const uint8_t> inStream) {
    // Exactly 35 bytes are needed: more would make the copy below overrun the scratch buffer, and
    // fewer would leave bytes of an earlier record in it.
    if (!WireCheck::Length("RuleSetting", inStream.size(), RULE_SETTING_LENGTH)) {
        return std::nullopt;
    }
    // Stays locked while ReadRuleSetting reads the shared buffer. The result is a separate object
    // and needs no lock.
    std::lock_guard lock(bufferRuleSettingLock);
    std::copy(inStream.begin(), inStream.end(), bufferRuleSetting.begin());
    return ReadRuleSetting(bufferRuleSetting);
}

// Expects a buffer of RULE_SETTING_LENGTH bytes; the caller has checked that.
std::optional<RuleSetting> CustomTypes::ReadRuleSetting(std::span<const uint8_t> buffer) {
    RuleSetting rs;
    // Any byte other than 0 counts as true, though the writer only sends 0 or 1.
    rs.m_bYoromeki = buffer[0] != 0;
    rs.m_bRequireJoker = buffer[1] != 0;
    rs.m_bUseJoker = buffer[2] != 0;
    // The same order as in the writer. The numbers start at offsets 3, 7, 11 and so on; the eighth
    // fills bytes 31 to 34.
    int32_t* fields[] = {&rs.m_nLeastDeclareCardNumber, &rs.m_nUseSame2,
                         &rs.m_nUseDeclareAllPass,      &rs.m_nStrengthOfAlmighty,
                         &rs.m_nStrengthOfJoker,        &rs.m_nStrengthOfFrontJack,
                         &rs.m_nStrengthOfBackJack,     &rs.m_nStrengthOfSame2};
    std::size_t offset = RULE_SETTING_FLAGS;
    for (int32_t* field : fields) {
        *field = GetInt32(buffer, offset);
        offset += 4;
    }
    if (!IsRuleSettingValid(rs)) {
        return std::nullopt;
    }
    return rs;
}

// Three bytes: the bid flag, the suit and the number. Only the low byte of the last two travels,
// so 20 goes out as 14 hex.
int16_t CustomTypes::SerializeStream_OLGC_Dec_SyncDeclare(Bytes& outStream,
                                                          const SyncDeclare& value) {
    std::lock_guard lock(bufferSyncDeclareLock);
    bufferSyncDeclare[0] = value.m_bDeclare ? 1 : 0;
    bufferSyncDeclare[1] = static_cast<uint8_t>(static_cast<int32_t>(value.m_eSuit) & 0xFF);
    bufferSyncDeclare[2] = static_cast<uint8_t>(value.m_nNumber & 0xFF);
    outStream.insert(outStream.end(), bufferSyncDeclare.begin(), bufferSyncDeclare.end());
    return static_cast<int16_t>(SYNC_DECLARE_LENGTH);
}

std::optional<SyncDeclare> CustomTypes::DeserializeStream_OLGC_Dec_SyncDeclare(
    std::span<const uint8_t> inStream) {
    if (!WireCheck::Length("SyncDeclare", inStream.size(), SYNC_DECLARE_LENGTH)) {
        return std::nullopt;
    }
    std::lock_guard lock(bufferSyncDeclareLock);
    std::copy(inStream.begin(), inStream.end(), bufferSyncDeclare.begin());
    SyncDeclare sd;
    sd.m_bDeclare = bufferSyncDeclare[0] != 0;
    sd.m_eSuit = static_cast<Trump::E_SUIT>(bufferSyncDeclare[1]);
    sd.m_nNumber = bufferSyncDeclare[2];
    // A byte can hold up to 255, so the right length alone does not make a valid bid. The checks
    // run after decoding because the limits depend on the flag.
    if (!IsSyncDeclareValid(sd)) {
        return std::nullopt;
    }
    return sd;
}

Bytes CustomTypes::Serialize_OLGC_T_SyncUseCard(const SyncUseCard& value) {
    return Bytes{static_cast<uint8_t>(static_cast<int32_t>(value.m_ePlayer) & 0xFF),
                 static_cast<uint8_t>(value.m_nCardID & 0xFF)};
}

std::optional<SyncUseCard> CustomTypes::Deserialize_OLGC_T_SyncUseCard(
    std::span<const uint8_t> bytes) {
    // The length check has to stand first: "||" stops there, and bytes[0] and bytes[1] are read
    // only when both exist.
    if (!WireCheck::Length("SyncUseCard", bytes.size(), SYNC_USE_CARD_LENGTH) ||
        !WireCheck::Seat("m_ePlayer", bytes[0]) || !WireCheck::CardID("m_nCardID", bytes[1])) {
        return std::nullopt;
    }
    return SyncUseCard{static_cast<Player::E_PLAYER>(bytes[0]), bytes[1]};
}

// The text carries no length of its own, so the seat goes last and everything before it is the
// message. "Hi" from seat 2 becomes 48 00 69 00 02.
Bytes CustomTypes::Serialize_OLP_ChatData(const ChatData& value) {
    Bytes out;
    Utf16LE::Append(out, value.m_strMessage);
    out.push_back(static_cast<uint8_t>(static_cast<int32_t>(value.m_ePlayer) & 0xFF));
    return out;
}

// Odd, since every unit is two bytes and the seat one; never an empty message.
std::optional<ChatData> CustomTypes::Deserialize_OLP_ChatData(std::span<const uint8_t> bytes) {
    // Accepts 3, 5, 7 and so on up to 61 bytes. The lower limit also guarantees that back() has a
    // byte to read.
    if (bytes.size() < 3 || bytes.size() > MAX_CHAT_LENGTH || bytes.size() % 2 == 0) {
        platform::Log::Error("ChatDataの長さ" + std::to_string(bytes.size()) + "は不正");
        return std::nullopt;
    }
    if (!WireCheck::Seat("m_ePlayer", bytes.back())) {
        return std::nullopt;
    }
    // Leaves out the seat byte. Decoding can still fail when the length is right, and then the
    // whole line is refused.
    auto message = Utf16LE::Decode(bytes.first(bytes.size() - 1));
    if (!message) {
        platform::Log::Error("m_strMessageは無効");
        return std::nullopt;
    }
    return ChatData{std::move(*message), static_cast<Player::E_PLAYER>(bytes.back())};
}
