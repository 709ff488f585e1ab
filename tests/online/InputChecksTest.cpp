/*
 * Checks what the online code lets in from outside: room descriptions offered to RoomList, and
 * names judged by OnlineNames before they are sent. RoomList takes descriptions in batches through
 * Update and keeps the joinable rooms in order of name, the order that iteration and Get follow.
 * Bad input is dropped, cut or replaced, and the tests read the matching error line from a
 * LogCapture, which has to exist before the call it observes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/OnlineNames.h"
#include "online/RoomList.h"
#include "platform/core/Log.h"

namespace {

using RoomInfo = RoomList::RoomInfo;

// The defaults describe a joinable room with one of five places taken, so each case spells out
// only what makes it different.
RoomInfo Room(const std::string& name, int32_t count = 1, bool open = true, bool visible = true,
              bool removed = false) {
    RoomInfo info;
    info.m_strName = name;
    info.m_nPlayerCount = count;
    info.m_nMaxPlayers = 5;
    info.m_bOpen = open;
    info.m_bVisible = visible;
    info.m_bRemovedFromList = removed;
    return info;
}

std::vector<std::string> Names(const RoomList& list) {
    std::vector<std::string> names;
    for (const RoomInfo& info : list) {
        names.push_back(info.m_strName);
    }
    return names;
}

TEST(RoomListTest, OnlyOpenVisibleListedRoomsStayAndNewerDescriptionsReplaceOlderOnes) {
    platform::LogCapture quiet;
    RoomList list;
    list.Update({Room("b"), Room("a"), Room("c")});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));

    struct Case {
        const char* what;
        RoomInfo change;
        std::vector<std::string> names;
    };
    // The rows build on each other: every change goes to the same list, and the names are what is
    // left after all rows so far. Closing b leaves a and c, hiding c leaves a, and only a new open
    // description brings c back. Reordering the rows changes the expected names.
    const std::vector<Case> cases = {
        {"more players", Room("a", 4), {"a", "b", "c"}},
        {"closed when its match starts", Room("b", 5, false), {"a", "c"}},
        {"hidden", Room("c", 1, true, false), {"a"}},
        {"unknown room removed", Room("zz", 0, true, true, true), {"a"}},
        {"listed again", Room("c", 2), {"a", "c"}},
        {"removed from the list", Room("a", 0, true, true, true), {"c"}},
    };
    for (const Case& c : cases) {
        list.Update({c.change});
        EXPECT_EQ(Names(list), c.names) << c.what;
    }
    ASSERT_TRUE(list.TryGetRoomInfo("c").has_value());
    EXPECT_EQ(list.TryGetRoomInfo("c")->m_nPlayerCount, 2);
    // The lookup is by exact name, so upper and lower case differ.
    EXPECT_FALSE(list.TryGetRoomInfo("C").has_value());
    EXPECT_FALSE(list.TryGetRoomInfo("a").has_value());
}

TEST(RoomListTest, MalformedDescriptionsAreRefusedAndChangeNothing) {
    platform::LogCapture log;
    RoomList list;
    list.Update({Room("a", 2)});
    // One batch with four bad descriptions: an empty name, six and then minus one players for five
    // places, and nine players in a room not yet listed. Room a keeps its count of 2, because a
    // refused description does not remove or alter the older one.
    list.Update({Room("", 1), Room("a", 6), Room("a", -1), Room("b", 9)});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a"}));
    EXPECT_EQ(list.Get(0)->m_nPlayerCount, 2);
    EXPECT_TRUE(log.HasError("ルーム名は不正"));
    EXPECT_TRUE(log.HasError("aの人数6は不正"));
    EXPECT_TRUE(log.HasError("bの人数9は不正"));
}

TEST(RoomListTest, GetCountsInIterationOrderAndRefusesIndicesOutside) {
    platform::LogCapture log;
    RoomList list;
    list.Update({Room("y"), Room("x")});
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0)->m_strName, "x");
    EXPECT_EQ(list.Get(1)->m_strName, "y");
    // With two rooms the valid indices are 0 and 1, so 2 is the first one outside. An index
    // outside gives an empty result and an error line, not an exception.
    EXPECT_FALSE(list.Get(2).has_value());
    EXPECT_FALSE(list.Get(-1).has_value());
    EXPECT_TRUE(log.HasError("2は範囲外"));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(OnlineNamesTest, SendableNamesAreShortWellFormedTextWithoutControlCharacters) {
    struct Case {
        std::string name;
        bool sendable;
    };
    // Sixty-four letters still pass and 65 do not. DEL counts as a control character like newline
    // and tab, and the empty name passes because a room may be created without one.
    const std::vector<Case> cases = {
        {"", true},
        {"デフォルト", true},
        {std::string(64, 'r'), true},
        {std::string(65, 'r'), false},
        {"a\nb", false},
        {"tab\t", false},
        {"del\x7f", false},
        {"\xff\xfe", false},
        {"\xe3\x81", false},  // a cut UTF-8 sequence
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnlineNames::IsSendable(c.name), c.sendable) << c.name;
    }
}

TEST(OnlineNamesTest, TheRecordsNameIsCutToSixUnitsOrReplacedWhenMalformed) {
    struct Case {
        std::string stored;
        std::string sent;
        std::string error;
    };
    // The whole stored name is checked before it is cut, so a bad byte in eighth place still
    // brings in the substitute name. A well-formed name of eight kana only loses its last two.
    const std::vector<Case> cases = {
        {"たろう", "たろう", ""},
        {"", "", ""},
        {"ながいなまえです", "ながいなまえ", "PLAYER_NAMEは範囲外"},
        {"abc\x01", "ユーザー", "PLAYER_NAMEは不正"},
        {"ab\xff", "ユーザー", "PLAYER_NAMEは不正"},
        // The bad byte lies beyond the six units that would be sent: still refused.
        {"abcdefg\xff", "ユーザー", "PLAYER_NAMEは不正"},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the error of one name from counting for the next.
        platform::LogCapture log;
        EXPECT_EQ(OnlineNames::Nickname(c.stored), c.sent) << c.stored;
        if (c.error.empty()) {
            EXPECT_TRUE(log.Errors().empty()) << c.stored;
        } else {
            EXPECT_TRUE(log.HasError(c.error)) << c.stored;
        }
    }
}

}  // namespace
