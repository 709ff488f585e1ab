#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Image;
class Text;
}  // namespace platform
class UI_Card;

// The previous trick, looked at while the user holds the key L or the pointer on the trick
// pile: its five cards at the seats' display positions (as the trick area lays them out), the
// seats' names, a frame around the winning card and a line telling how it won. A picture
// only: it catches no pointer, so a hand card under it can still be tapped.
class UI_LastTrick : public platform::Component {
public:
    static constexpr int32_t SEAT_NUM = 5;
    static constexpr const char* TITLE = "前のトリック";

    struct Seat {
        int32_t nCardID = -1;  // none: the slot stays empty
        std::string strName;
    };

    // Builds the view on an empty node: "SafeArea/Panel" with "Title", "Frame", "Card0".."Card4"
    // and "Name0".."Name4" by display position, and "Result".
    static void Build(platform::Node& node);

    // Seats by display position (0 the user); the winner's display position frames that card.
    void SetTrick(const std::array<Seat, SEAT_NUM>& seats, int32_t nWinner,
                  const std::string& strResult);

    UI_Card* GetCard(int32_t nDisplay) const;
    platform::Text* GetName(int32_t nDisplay) const;
    platform::Text* GetResult() const { return m_pResult; }
    platform::Image* GetFrame() const { return m_pFrame; }

protected:
    void Awake() override { Bind(); }

private:
    void Bind();

    std::array<UI_Card*, SEAT_NUM> m_arCard{};
    std::array<platform::Text*, SEAT_NUM> m_arName{};
    platform::Text* m_pResult = nullptr;
    platform::Image* m_pFrame = nullptr;
};
