/*
 * Checks the text that the log and assertion helpers write, read back through a
 * platform::LogCapture created before the calls under test. The string helpers behind the
 * assertion message are tested first, so a later test can build its expected text with MessageOf.
 * Whether a failing check leaves a trace depends on NDEBUG, which selects between two sets of
 * expectations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/utility/ConditionalLog.h"
#include "framework/utility/MyAssert.h"
#include "platform/core/Log.h"

namespace {

TEST(ConditionalLog, ForwardsToThePlatformLog) {
    platform::LogCapture capture;
    int context = 0;
    ConditionalLog::Log("trace");
    ConditionalLog::Log("trace2", &context);
    ConditionalLog::LogError("NUMは不正");
    ConditionalLog::LogError("ここに来てはならない", &context);
    EXPECT_EQ(capture.Infos(), (std::vector<std::string>{"trace", "trace2"}));
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"NUMは不正", "ここに来てはならない"}));
}

TEST(MyAssert, MessageForm) {
    EXPECT_EQ(MyAssert::MessageOf("Start", "GC_Trick.cpp", 42, "カードがない"),
              "Start in GC_Trick.cpp at 42 line\nカードがない");
    EXPECT_EQ(MyAssert::FileName("/work/src/match/GC_Trick.cpp"), "GC_Trick.cpp");
    EXPECT_EQ(MyAssert::FileName("GC_Trick.cpp"), "GC_Trick.cpp");
    EXPECT_EQ(MyAssert::MemberName("void GC_Trick::Start(int32_t)"), "Start");
    // The :: inside the template arguments must not be taken for the one before the member name,
    // and the trailing const must not reach the result.
    EXPECT_EQ(MyAssert::MemberName("static std::string A<B::C>::Get() const"), "Get");
    EXPECT_EQ(MyAssert::MemberName("int main()"), "main");
}

void CheckAll(bool fail) {
    int value = 0;
    std::optional<int> none;
    MyAssert::IsTrue(!fail, "a");
    MyAssert::IsFalse(fail, "b");
    MyAssert::IsNull(fail ? &value : nullptr, "c");
    MyAssert::IsNotNull(fail ? none : std::optional<int>(1), "d");
}

TEST(MyAssert, PassingChecksAreSilent) {
    platform::LogCapture capture;
    CheckAll(false);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(MyAssert, FailingChecksReportOnlyOutsideTheShippedBuild) {
    platform::LogCapture capture;
    // Holds the line number of the next statement, so the IsTrue call must stay directly below.
    // With NDEBUG nothing reads it, hence maybe_unused.
    [[maybe_unused]] const auto line = static_cast<uint32_t>(__LINE__) + 1;
    MyAssert::IsTrue(false, "条件");
#ifdef NDEBUG
    CheckAll(true);
    EXPECT_TRUE(capture.Lines().empty());
#else
    // TestBody is the method that the TEST macro generates around this block.
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{MyAssert::MessageOf(
                                    "TestBody", "LoggingTest.cpp", line, "条件")}));
    capture.Clear();
    CheckAll(true);
    const auto errors = capture.Errors();
    ASSERT_EQ(errors.size(), 4u);
    for (std::size_t i = 0; i < errors.size(); ++i) {
        // The line number differs per check, so only the text around it is compared; for i = 2 the
        // message must end in c.
        EXPECT_TRUE(errors[i].starts_with("CheckAll in LoggingTest.cpp at ")) << errors[i];
        EXPECT_TRUE(errors[i].ends_with(std::string(" line\n") + char('a' + i))) << errors[i];
    }
#endif
}

}  // namespace
