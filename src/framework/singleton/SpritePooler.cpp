/*
 * Finds pictures by linear search or by index, where a null entry can come back only by index.
 * Destroying a pool clears the shared instance only if that pool still holds it.
 */
#include "framework/singleton/SpritePooler.h"

SpritePooler::~SpritePooler() {
    // A newer pool may have woken first, and its registration must outlive the older pool.
    if (m_instance == this) {
        m_instance = nullptr;
    }
}

std::shared_ptr<const platform::Sprite> SpritePooler::GetByName(const std::string& strName) const {
    for (const auto& sprite : m_Sprites) {
        if (sprite != nullptr && sprite->name == strName) {
            return sprite;
        }
    }
    return nullptr;
}

std::shared_ptr<const platform::Sprite> SpritePooler::GetByIndex(int nIndex) const {
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_Sprites.size()) {
        return nullptr;
    }
    return m_Sprites[static_cast<std::size_t>(nIndex)];
}
