/*
 * Shows the custom properties of the current room and its players as one text. Build makes the
 * text child and the component, Start finds that child by name, and Update puts a new listing into
 * it. MakeText depends only on the client it is given, and a null client reads the same as a
 * client outside a room.
 */
#include "screens/CustomPropertiesView.h"

#include <variant>

#include "online/NetworkManager.h"
#include "platform/room/RoomClient.h"
#include "platform/ui/Text.h"
#include "platform/wire/Value.h"
#include "screens/ScreenLayout.h"

namespace {

// A string key is printed as it is; other key types are printed in their debug form.
std::string KeyText(const platform::wire::Key& key) {
    if (const auto* text = std::get_if<std::string>(&key)) {
        return *text;
    }
    return platform::wire::ToDebugString(key);
}

std::string Lines(const platform::wire::Hashtable& table) {
    std::string text;
    for (const platform::wire::Entry& entry : table.Entries()) {
        text += KeyText(entry.m_Key) + ":" + platform::wire::ToDebugString(entry.m_Value) + "\n";
    }
    return text;
}

}  // namespace

CustomPropertiesView& CustomPropertiesView::Build(platform::Node& node) {
    node.rect().Stretch();
    node.SetSortingOrder(950);
    // Start looks this child up by the name "Text". If the two names differ, m_pText stays null
    // and Update does nothing.
    platform::Text& text =
        ScreenLayout::AddText(node, "Text", "", {520, 940}, {0, 0}, 14, {1, 1, 0.3f, 1},
                              platform::TextAlign::Left, platform::TextVAlign::Top);
    // Nicknames and property values are printed as they come; with rich text on, a tag inside them
    // would be taken as markup instead of being shown.
    text.style.richText = false;
    // Made before the first scene is loaded, it must not go with that scene.
    node.DontDestroyOnLoad();
    return node.AddComponent<CustomPropertiesView>();
}

std::string CustomPropertiesView::MakeText(const platform::room::RoomClient* client) {
    const platform::room::RoomState* room = client != nullptr ? client->CurrentRoom() : nullptr;
    if (room == nullptr) {
        return "ルームはnull\n\n";
    }
    std::string text = "ルームのプロパティは" + std::to_string(room->m_CustomProperties.Size()) +
                       "個\n" + Lines(room->m_CustomProperties) + "\n";
    for (const auto& [actor, player] : room->m_Players) {
        text += player.m_strNickname + ":" + std::to_string(actor);
        // Either sign is enough, the player's own flag or the room's master number, and the mark
        // is printed once if both agree.
        if (player.m_bIsMasterClient || actor == room->m_nMasterActor) {
            text += " Master";
        }
        if (player.m_bIsLocal) {
            text += " Local";
        }
        text += "のプロパティは" + std::to_string(player.m_CustomProperties.Size()) + "個\n" +
                Lines(player.m_CustomProperties);
    }
    return text;
}

void CustomPropertiesView::Start() {
    if (platform::Node* label = node().FindChild("Text")) {
        m_pText = label->GetComponent<platform::Text>();
    }
}

void CustomPropertiesView::Update() {
    if (m_pText == nullptr) {
        return;
    }
    const NetworkManager* manager = NetworkManager::instance();
    // Without a network manager the text is the same "no room" line as without a client.
    m_pText->SetText(MakeText(manager != nullptr ? &manager->Client() : nullptr));
}
