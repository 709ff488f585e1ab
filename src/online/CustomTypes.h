#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "online/ChatData.h"
#include "online/RuleSetting.h"
#include "online/SyncDeclare.h"
#include "online/SyncUseCard.h"
#include "platform/wire/Value.h"

// The game's four record types on the room service: their type codes and the payload bytes
// every device of a match must write and accept. What arrives was written by another device,
// so a reader refuses (with an error line, and the registry then yields none) any payload of
// the wrong length or with a field outside its range, and never reads past the payload.
class CustomTypes {
public:
    static constexpr uint8_t CODE_RULE_SETTING = 1;
    static constexpr uint8_t CODE_SYNC_DECLARE = 2;
    static constexpr uint8_t CODE_SYNC_USE_CARD = 3;
    static constexpr uint8_t CODE_CHAT_DATA = 4;

    static constexpr std::size_t RULE_SETTING_LENGTH = 35;
    static constexpr std::size_t SYNC_DECLARE_LENGTH = 3;
    static constexpr std::size_t SYNC_USE_CARD_LENGTH = 2;
    // The sender cuts a chat line to this many UTF-16 code units.
    static constexpr std::size_t MAX_CHAT_MESSAGE_UNITS = 30;

    // Registers the four types with the room client once; later calls do nothing.
    static void Register();

private:
    static int16_t SerializeStream_OLGC_RuleSetting(platform::wire::Bytes& outStream,
                                                    const RuleSetting& value);
    static std::optional<RuleSetting> DeserializeStream_OLGC_RuleSetting(
        std::span<const uint8_t> inStream);
    static int16_t SerializeStream_OLGC_Dec_SyncDeclare(platform::wire::Bytes& outStream,
                                                        const SyncDeclare& value);
    static std::optional<SyncDeclare> DeserializeStream_OLGC_Dec_SyncDeclare(
        std::span<const uint8_t> inStream);
    static platform::wire::Bytes Serialize_OLGC_T_SyncUseCard(const SyncUseCard& value);
    static std::optional<SyncUseCard> Deserialize_OLGC_T_SyncUseCard(
        std::span<const uint8_t> bytes);
    static platform::wire::Bytes Serialize_OLP_ChatData(const ChatData& value);
    static std::optional<ChatData> Deserialize_OLP_ChatData(std::span<const uint8_t> bytes);

    static std::optional<RuleSetting> ReadRuleSetting(std::span<const uint8_t> buffer);

    static inline bool registered = false;
    static inline std::mutex registerLock;
    // Scratch buffers of the stream forms, each held under its lock for a whole write or read.
    static inline std::array<uint8_t, RULE_SETTING_LENGTH> bufferRuleSetting{};
    static inline std::mutex bufferRuleSettingLock;
    static inline std::array<uint8_t, SYNC_DECLARE_LENGTH> bufferSyncDeclare{};
    static inline std::mutex bufferSyncDeclareLock;
};
