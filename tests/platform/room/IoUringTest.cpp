#include <gtest/gtest.h>

#include "RoomTestSupport.h"
#include "platform/core/Log.h"

using namespace roomtest;

namespace {

// The setting takes effect where the kernel allows io_uring and leaves a working epoll server
// where it does not; either way two members hear each other, and a large burst (which the
// gather layer sends in a few writes) arrives whole and in order.
TEST(IoUringTest, TheSettingTakesEffectWhereTheKernelAllowsItAndTheServerWorksEitherWay) {
    platform::LogCapture quiet;
    std::string why;
    const bool available = roomserver::RoomServer::IoUringAvailable(why);
    for (const bool on : {false, true}) {
        auto config = TestServerConfig();
        config.m_bIoUring = on;
        TestServer server(config);
        ASSERT_TRUE(server.Started()) << server.Error();
        EXPECT_EQ(server.Server().UsesIoUring(), on && available) << why;

        Bot host(TestSettings(server.Port()));
        Bot guest(TestSettings(server.Port()));
        ASSERT_TRUE(host.m_Client.Connect("host"));
        ASSERT_TRUE(guest.m_Client.Connect("guest"));
        ASSERT_TRUE(PumpUntil({&host, &guest}, [&] {
            return host.m_Client.IsConnectedAndReady() && guest.m_Client.IsConnectedAndReady();
        }));
        ASSERT_TRUE(host.m_Client.CreateRoom("u", {}));
        ASSERT_TRUE(PumpUntil({&host}, [&] { return host.m_Client.InRoom(); }));
        ASSERT_TRUE(guest.m_Client.JoinRoom("u"));
        ASSERT_TRUE(PumpUntil({&guest}, [&] { return guest.m_Client.InRoom(); }));
        constexpr int kCount = 500;
        for (int i = 0; i < kCount; ++i) {
            host.m_Client.RaiseEvent(1, Value(std::string(1000, static_cast<char>('a' + i % 26))));
        }
        ASSERT_TRUE(
            PumpUntil({&host, &guest}, [&] { return guest.m_Rec.m_Events.size() == kCount; }));
        for (int i = 0; i < kCount; ++i) {
            EXPECT_EQ((*guest.m_Rec.m_EventContents[i].Get<std::string>())[0], 'a' + i % 26);
        }
    }
}

}  // namespace
