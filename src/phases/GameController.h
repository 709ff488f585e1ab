#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/text/Defines.h"
#include "match/Player.h"
#include "phases/OL_SyncPhase.h"
#include "phases/TutorialGuide.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "platform/room/RoomTypes.h"

class UIs;
class GameInfo;
class OL_GameController;
class OL_Player;

// One phase of a match on the table scene. Its work is a task that starts with the component;
// some phases add a per-frame step. GoNext hands the table widgets and the match record to the
// successor, which is made from the engine template named in m_Next.
class GameController : public platform::Component {
public:
    // How the table is left at the end of a match (or from the menu, or to re-deal): unset,
    // the scene is loaded; the autoplay and the tests take the step themselves.
    struct Hooks {
        // Called instead of loading the scene that follows the table ("Result", "OnlineEnd",
        // "TutorialResult", "Main" after a re-deal, "Menu" from the in-game menu).
        std::function<void(const std::string& scene)> leaveTable;
    };
    static Hooks& GetHooks();
    // Loads the scene through Utility::LoadScene unless a leaveTable hook is set.
    static void LeaveTable(const std::string& scene);

    void SetParam(UIs* uis, GameInfo* gameinfo);
    // Deactivates this phase and starts the next one on a new node made from m_Next.
    void GoNext();

    // The seat name shown on the table, padded with ideographic spaces to six characters.
    std::string GetPlayerName(Player::E_PLAYER ePlayer) const;
    static std::string PadName(const std::string& strName);
    // The house rules as text; inMenu adds the strength order of the ways to win.
    static std::string GetAdditionalRules(bool inMenu);
    // The role mark of a seat: red when it is on the other side than the user, else blue.
    std::string GetRole(Player::E_PLAYER ePlayer) const;
    // Online: reports this device's progress and waits for the room's. Offline it ends at once.
    platform::Task SyncPlayersAndWaitOLGC(OL_SyncPhase eOwn, OL_SyncPhase eAwaited);
    static float GetGameSpeedMultiplier();
    static void gcPrint(const std::string& text);

    bool IsOnline() const;
    static bool IsTutorial();

    UIs* m_UIs = nullptr;            // non-owning; the scene's widget bundle
    GameInfo* m_GameInfo = nullptr;  // non-owning; the scene's match record
    std::string m_Next;              // template name of the successor phase

protected:
    void Start() override;
    // The phase's task, started when the component starts.
    virtual platform::Task PhaseTask() = 0;
    // A step's online check: reports eOwn through this device's online player and tells
    // whether the controller or the phase's synchroniser has reached eSync.
    virtual bool SyncStepOnline(OL_SyncPhase eOwn, OL_SyncPhase eSync);
    bool SyncStep(OL_SyncPhase eOwn, OL_SyncPhase eSync);

    // Online helpers; none or nothing when the match is not online (any more).
    OL_GameController* OLGC() const;
    OL_Player* MyOL_Player() const;
    void CommandOnline(const std::string& methodName,
                       const std::vector<platform::room::Value>& parameters = {}) const;
    static void SaveOnlinePhase(Defines::Online::E_ONLINE_PHASE ePhase);
    // A decision's limit: for this device's own seat the time divided by the speed factor;
    // for a seat played elsewhere three seconds more, so that its gauge runs out last.
    static float OnlineThinkingTime(float fTime, bool bMine);

    // The tutorial message box: queue and show one explanation, then count it.
    void ShowTutorialMessage(TutorialGuide::E_EXPLAIN eID);
    // Replaces the listener of the message box's end event.
    void ListenTutorialMessageEnd(std::function<void()> listener);
    static int ExplainCount();
};
