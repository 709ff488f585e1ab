#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Bitmap.h"

// The card pictures of the current scene, by name ("s01", "x01", "z01", "s01-s", ...). The
// pool of the scene is the one whose component woke last; it is forgotten when it is destroyed.
class SpritePooler : public platform::Component {
public:
    std::vector<std::shared_ptr<const platform::Sprite>> m_Sprites;

    ~SpritePooler() override;

    static SpritePooler* GetInstance() { return m_instance; }
    // The first picture of that exact name; none when the pool has no such picture.
    std::shared_ptr<const platform::Sprite> GetByName(const std::string& strName) const;
    // Picture nIndex; none outside 0..count-1.
    std::shared_ptr<const platform::Sprite> GetByIndex(int nIndex) const;

protected:
    void Awake() override { m_instance = this; }

private:
    static inline SpritePooler* m_instance = nullptr;
};
