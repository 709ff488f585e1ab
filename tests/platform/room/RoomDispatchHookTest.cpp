/*
 * Checks that a client hooked into the engine gets its callbacks from RunFrame, and that pausing
 * the engine's dispatch holds them back without losing them.
 */
#include <gtest/gtest.h>

#include "RoomTestSupport.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/room/RoomDispatchHook.h"

using namespace roomtest;

namespace {

TEST(RoomDispatchHookTest, EngineFramesDeliverTheClientsMessagesUnlessPaused) {
    platform::LogCapture quiet;
    TestServer server;
    ASSERT_TRUE(server.Started());
    Bot bot(TestSettings(server.Port()));
    platform::Engine engine;
    const int id = engine.AddDispatchHook(MakeDispatchHook(bot.m_Client));
    bot.m_Client.Connect("framed");

    engine.SetDispatchPaused(true);
    // No bot is handed to the pump, so the message stays queued and only the engine's frames can
    // deliver it.
    ASSERT_TRUE(PumpUntil({}, [&] { return bot.m_Client.PendingCount() > 0; }));
    engine.RunFrame();
    EXPECT_FALSE(bot.m_Rec.Has("connected"));

    engine.SetDispatchPaused(false);
    engine.RunFrame();
    EXPECT_TRUE(bot.m_Rec.Has("connected"));
    EXPECT_TRUE(bot.m_Client.IsConnectedAndReady());
    engine.RemoveDispatchHook(id);
}

}  // namespace
