#include "app/RecordingHost.h"

#include <gtest/gtest.h>

#include "client/native/NativeFuncTable.h"
#include "host/FakeHost.h"

namespace {

using app::RecordingHost;

TEST(RecordingHost, ArgumentTexts) {
    client::HostMap map;
    map.entries["level"] = int32_t(3);
    map.entries["name"] = std::string("快速购买");
    struct Case {
        client::HostArg arg;
        std::string text;
    } cases[] = {
        {std::string("ADPlace_1"), "ADPlace_1"},
        {int32_t(-7), "-7"},
        {int64_t(1700000000123), "1700000000123"},
        {true, "true"},
        {false, "false"},
        {std::vector<uint8_t>(5, 0), "<5 bytes>"},
        {map, "{level=3,name=快速购买}"},
        {std::shared_ptr<client::NativeCallback>(), "<receiver>"},
    };
    // Byte arrays appear by length and callbacks by a fixed marker, even a null one, so the record
    // does not carry their contents.
    for (const auto& c : cases) EXPECT_EQ(RecordingHost::ArgText(c.arg), c.text);
}

TEST(RecordingHost, ForwardsEveryCallAndRecordsInstanceCallsUntilTaken) {
    auto fake = std::make_shared<host::FakeHost>();
    fake->SetResult("getPkgType", std::string("desktop"));
    RecordingHost rec(fake);
    std::string method = fake->GetFunc(client::NativeFuncTable::IdOf("getPkgType"));
    ASSERT_FALSE(method.empty());
    EXPECT_EQ(rec.GetFunc(client::NativeFuncTable::IdOf("getPkgType")), method);

    client::HostResult r = rec.Call(method, {});
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_EQ(std::get<std::string>(r), "desktop");
    rec.Call("showVideoAds", {std::string("ADPlace_2"), int32_t(4), int32_t(5)});
    // Only the two Call invocations count here; the GetFunc lookups above are recorded by neither
    // side.
    ASSERT_EQ(fake->Calls().size(), 2u);

    auto calls = rec.TakeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, method);
    EXPECT_TRUE(calls[0].args.empty());
    EXPECT_EQ(calls[1].method, "showVideoAds");
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"ADPlace_2", "4", "5"}));
    // TakeCalls hands the list over and leaves the record empty.
    EXPECT_TRUE(rec.TakeCalls().empty());
}

TEST(RecordingHost, KeepsAtMostTheBoundAndNothingWhenNotRecording) {
    auto fake = std::make_shared<host::FakeHost>();
    struct Case {
        bool recording;
        size_t calls;
        size_t wantKept;
        size_t wantDropped;
    } cases[] = {
        {false, 50, 0, 0},
        {true, RecordingHost::MAX_CALLS, RecordingHost::MAX_CALLS, 0},
        {true, RecordingHost::MAX_CALLS + 3, RecordingHost::MAX_CALLS, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls);
        RecordingHost rec(fake, c.recording);
        size_t forwardedBefore = fake->Calls().size();
        for (size_t i = 0; i < c.calls; ++i) rec.Call("showBanner", {std::string("ADPlace_1")});
        EXPECT_EQ(fake->Calls().size() - forwardedBefore, c.calls) << "every call is forwarded";
        EXPECT_EQ(rec.Calls().size(), c.wantKept);
        EXPECT_EQ(rec.DroppedCalls(), c.wantDropped);
        EXPECT_EQ(rec.TakeCalls().size(), c.wantKept);
        EXPECT_EQ(rec.DroppedCalls(), 0u) << "taking starts the count again";
    }
}

}  // namespace
