#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "rules/S_Declare.h"

namespace platform {
class HeadlessDriver;
class Node;
}  // namespace platform
class GameInfo;
class GC_Declaration;
class GC_SelectAdjutantCard;
class GC_SelectNapoleonHand;
class GC_Trick;
class UIs;

// Plays the user's seat of the table scene the way a person would: the decision comes from the
// seat's own computer strategies, and it is carried out by tapping the table's widgets (the
// declaration picker's toggles and buttons, the adjutant picker, the hand's cards, the
// confirmation box, the tutorial message box). It never calls a phase directly, so every
// path a user's tap takes is exercised.
//
// Each call of Step looks at the table once and makes at most one tap (a tap runs two frames).
class AutoplayPilot {
public:
    explicit AutoplayPilot(platform::HeadlessDriver& driver) : m_driver(driver) {}

    // Called once a table, as soon as every seat has passed (the table is still intact).
    std::function<void(const GameInfo&)> m_OnRedeal;

    // One look at the table, and one tap when the user has something to do; false when not.
    bool Step();
    // Forgets the last table and its decisions (called whenever a new table scene starts; the
    // pilot must not look at a table of a scene that is gone).
    void Reset();
    // Taps made so far (all tables).
    int64_t TapCount() const { return m_nTaps; }

private:
    struct Table {
        UIs* uis = nullptr;
        GameInfo* gameInfo = nullptr;
    };

    bool FindTable(Table& table);
    bool Tap(const platform::Node* node);
    bool TapPath(const platform::Node& from, const char* path);

    bool DismissTutorialMessage(const Table& table);
    bool Declare(const Table& table, GC_Declaration& phase);
    bool ConfirmRedeal(const Table& table, GC_Declaration& phase);
    bool ChooseAdjutantCard(const Table& table, GC_SelectAdjutantCard& phase);
    bool Discard(const Table& table, GC_SelectNapoleonHand& phase);
    bool PlayCard(const Table& table, GC_Trick& phase);

    template <class T>
    T* ActivePhase(const Table& table) const;

    platform::HeadlessDriver& m_driver;
    int64_t m_nTaps = 0;
    Table m_Table;  // of the current table scene, found once

    // The decision of the current turn, made once and then carried out tap by tap.
    int m_nDeclareTurn = -1;
    S_Declare m_Declare;
    int m_nDeclareTaps = 0;
    std::optional<int32_t> m_nAdjutantCard;
    int m_nAdjutantTaps = 0;
    std::optional<std::vector<int32_t>> m_Discards;
    int m_nTrickTurn = -1;
    int32_t m_nCard = -1;
    bool m_bRedealConfirmed = false;
    bool m_bRedealReported = false;
};
