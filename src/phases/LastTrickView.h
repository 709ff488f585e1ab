#pragma once

#include <array>
#include <string>

#include "table/UI_LastTrick.h"

class GameController;
class GameInfo;
class UI_TrickPile;
namespace platform {
class Engine;
}

// The trick phase's look back at the previous trick. It reads the device's own match record
// and nothing else: it changes no state, draws no random number, sends nothing and takes no
// time from the phase, so a match plays the same whether or not the user looks.
class LastTrickView {
public:
    // What the view shows of one finished trick.
    struct Content {
        std::array<UI_LastTrick::Seat, UI_LastTrick::SEAT_NUM> seats{};  // by display position
        int32_t nWinner = -1;                                            // display position
        std::string strResult;
    };

    // Finds the scene's view and the press area of the trick pile.
    void Bind(platform::Engine& engine);
    // Shows the view while the user asks for it (the key L held, or the pointer held down on
    // the pile), the phase allows it and a trick has been finished; hides it otherwise.
    void Follow(const GameController& phase, bool bAllowed);
    bool IsShown() const { return m_bShown; }

    // The newest finished trick of the record; no seats and no winner before the first.
    static Content Describe(const GameController& phase);

private:
    bool IsAsked() const;

    UI_LastTrick* m_pView = nullptr;  // non-owning; the scene's components
    UI_TrickPile* m_pPile = nullptr;
    bool m_bShown = false;
};
