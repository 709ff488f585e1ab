#include <algorithm>

#include "OnlineMatchSupport.h"
#include "framework/sound/SoundSynth.h"
#include "phases/ComputerLevel.h"
#include "phases/GC_Declaration.h"
#include "phases/GameController.h"
#include "phases/GameInfoHolder.h"
#include "phases/PhaseBuilder.h"
#include "phases/PlayerSeat.h"
#include "platform/services/Audio.h"
#include "platform/services/RecordingAudio.h"
#include "save/SaveDataManager.h"
#include "table/MainScene.h"

namespace olmatch {
namespace {

// One device runs the real table scene "Main" with its phases; the other is a scripted
// table. The real table's human never touches the screen, so each of its decisions is the
// computer's answer given when the thinking time runs out, sent like a tap would send it.
class RealTableTest : public OnlineMatchTest {
protected:
    void SetUp() override {
        SoundSynth::RegisterAll();
        platform::Audio::SetBackend(std::make_unique<platform::RecordingAudio>());
        GameController::GetHooks().leaveTable = [this](const std::string& scene) {
            m_Left.push_back(scene);
        };
        PhaseBuilder::RegisterMainScene(engine());
        engine().RegisterScene("Empty", [](platform::Node&) {});
        m_pDriver->LoadScene("Empty");
        m_pDriver->StepFrames(1);
    }
    void TearDown() override {
        ComputerLevel::Fix(E_AI_LEVEL::BASIC);
        GameController::GetHooks() = {};
        MainScene::SetPhaseBuilder({});
        platform::Audio::SetBackend(nullptr);
        platform::Audio::ClearClips();
    }

    GameInfo* TableInfo() {
        const std::vector<GameInfoHolder*> holders = engine().FindComponents<GameInfoHolder>();
        return holders.empty() ? nullptr : &holders.front()->Get();
    }

    std::vector<std::string> m_Left;
};

TEST_F(RealTableTest, TheTableSceneOfOneDevicePlaysTheRoomsMatch) {
    Device& table = AddDevice("卓");
    Device& scripted = AddDevice("台本");
    EnterWaitingRoom();
    table.m_pOLGC->m_OnChangeMainScene = [this] { m_pDriver->LoadScene("Main"); };
    scripted.AddTable();
    scripted.Mine()->Command("CmdGameStartRequest");
    ASSERT_TRUE(FramesUntil(
        [&] {
            const GameInfo* info = TableInfo();
            return scripted.m_pTable->m_bFinished && info != nullptr &&
                   info->GetOldTrickInfos().size() == 10 && table.m_pOLGC->Phase() == E_OLGC::END;
        },
        std::chrono::seconds(120)))
        << Where();
    const GameInfo& info = *TableInfo();
    EXPECT_EQ(info.GetOLGC(), table.m_pOLGC);
    EXPECT_EQ(info.m_eMyPlayer, table.Mine()->m_ePlayer());
    const MatchLog& log = scripted.m_pTable->m_Log;
    std::vector<int32_t> played;
    for (const S_TrickInfo& trick : info.GetOldTrickInfos()) {
        const std::vector<int32_t> cards = trick.GetCurrentCards();
        played.insert(played.end(), cards.begin(), cards.end());
    }
    std::vector<int32_t> listed;
    for (const SyncUseCard& entry : log.m_Cards) {
        listed.push_back(entry.m_nCardID);
    }
    EXPECT_EQ(played, listed);
    EXPECT_EQ(info.m_nAdjutantCardID, log.m_nAdjutantCardID);
    EXPECT_EQ(info.GetDeclareLogNumber(), static_cast<int>(log.m_Declares.size()));
    // The time limit decided for the table's human, and only for it.
    const std::vector<std::string> infos = m_Log.Infos();
    EXPECT_GE(std::count(infos.begin(), infos.end(), std::string("time over")), 10);
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Errors().front();
}

// The master client's own setting gives the level of the seats it plays for the room: every seat
// but its own (the other human's too, which it plays should that human leave).
TEST_F(RealTableTest, TheMasterClientsSettingPlaysTheRoomsComputerSeats) {
    ComputerLevel::FollowSetting();
    ASSERT_NE(SaveDataManager::instance(), nullptr);
    SaveDataManager::instance()->USER()->SetAI_LEVEL(E_AI_LEVEL::STRONG);
    Device& table = AddDevice("卓");
    Device& scripted = AddDevice("台本");
    EnterWaitingRoom();
    ASSERT_TRUE(table.Client().IsMasterClient());
    table.m_pOLGC->m_OnChangeMainScene = [this] { m_pDriver->LoadScene("Main"); };
    scripted.AddTable();
    scripted.Mine()->Command("CmdGameStartRequest");
    ASSERT_TRUE(FramesUntil([&] { return !engine().FindComponents<GC_Declaration>().empty(); },
                            std::chrono::seconds(60)))
        << Where();
    const Seat eMine = table.Mine()->m_ePlayer();
    int nStrong = 0;
    for (PlayerSeat* seat : engine().FindComponents<PlayerSeat>(true)) {
        const Seat eSeat = seat->GetPlayer().m_ePlayer;
        EXPECT_EQ(seat->Level(), eSeat == eMine ? E_AI_LEVEL::BASIC : E_AI_LEVEL::STRONG);
        nStrong += seat->Level() == E_AI_LEVEL::STRONG ? 1 : 0;
    }
    EXPECT_EQ(nStrong, 4);
}

}  // namespace
}  // namespace olmatch
