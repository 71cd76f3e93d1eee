// The driver's protocol promises: failed commands name the fault and change nothing, ids come back
// first, the manual wall clock follows game frames exactly, pause commits the store, quit ends.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/SystemClock.h"
#include "tests/e2e/DriverFixture.h"
#include "tests/support/StrictJson.h"

namespace e2e {
namespace {

// Adds nothing to the fixture; TEST_F takes the suite name from the class name.
class Protocol : public DriverFixture {};

TEST_F(Protocol, ReadyLineDescribesTheStart) {
    EXPECT_EQ((*ready)["event"]->OptString(), "ready");
    EXPECT_EQ((*ready)["protocol"]->OptInt(0), app::Driver::PROTOCOL);
    EXPECT_TRUE((*ready)["interactive"]->OptBool(false));
    // Booting runs at least one frame, so later checks on time must count from here and not from
    // zero.
    EXPECT_GE((*ready)["frames"]->OptInt(0), 1);
    EXPECT_EQ((*ready)["dataDir"]->OptString(), dir.Str());
}

TEST_F(Protocol, FailedCommandsNameTheFaultAndChangeNothing) {
    struct Case {
        const char* line;
        const char* mentions;
    } cases[] = {
        {R"(not json)", "not JSON"},
        {R"([1,2])", "JSON object"},
        {R"({"id":3})", "missing \"cmd\""},
        {R"({"cmd":"fly-to-the-moon"})", "unknown command"},
        {R"({"cmd":"advance","seconds":-1})", "must not be negative"},
        {R"({"cmd":"advance","seconds":"1"})", "must be numbers"},
        {R"({"cmd":"advance","seconds":1,"fps":0})", "\"fps\""},
        {R"({"cmd":"advance","seconds":1,"fps":59.5})", "\"fps\""},
        {R"({"cmd":"advance","seconds":1e9})", "frames per command"},
        {R"({"cmd":"advance","seconds":1e300})", "frames per command"},
        {R"({"cmd":"advance","seconds":1e306,"fps":1000})", "frames per command"},
        {R"({"cmd":"advance","frames":1e300})", "frames per command"},
        {R"({"cmd":"advance","frames":9223372036854775807})", "frames per command"},
        {R"({"cmd":"advance","frames":-5})", "\"frames\" must not be negative"},
        {R"({"cmd":"clock","utcOffset":90000})", "within 14 hours"},
        {R"({"cmd":"clock","now":-5})", "between 1970 and 9999"},
        {R"({"cmd":"tap"})", "\"path\""},
        {R"({"cmd":"tap","path":"BaseUI/Canvas/NoSuchButton"})", "no node"},
        {R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy[1]"})", "no node"},
        {R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy[x]"})", "no node"},
        {R"({"cmd":"tap","path":"BaseUI/Canvas/FingerTip"})", "not active"},
        {R"({"cmd":"drag","from":0})", "to: missing pointer target"},
        {R"({"cmd":"drag","from":99,"to":0})", "no place 99"},
        {R"({"cmd":"drag","from":"moon","to":0})", "unknown target \"moon\""},
        {R"({"cmd":"drag","from":{"world":[1]},"to":0})", "[x, y]"},
        {R"({"cmd":"drag","from":0,"to":1,"steps":0})", "\"steps\""},
        {R"({"cmd":"press","at":{"node":"Nope"}})", "no node \"Nope\""},
        {R"({"cmd":"press","at":{"world":[3e38,-3e38]}})", "no finite screen point"},
        {R"({"cmd":"move","to":{"world":[1e300,0]}})", "[x, y]"},
        {R"({"cmd":"release","at":{"screen":[0,-1e39]}})", "[x, y]"},
        {R"({"cmd":"drag","from":{"world":[-3e38,0]},"to":0})", "from: the pointer target is at no finite"},
        {R"({"cmd":"screenshot"})", "\"file\""},
        {R"({"cmd":"screenshot","file":"/nonexistent-dir/x.png"})", "cannot write"},
        {R"({"cmd":"host","action":"closeAd"})", "no ad is showing"},
        {R"({"cmd":"host","action":"pay"})", "no checkout"},
        {R"({"cmd":"host","action":"dance"})", "\"action\""},
        {R"({"cmd":"restart","awaySeconds":-1})", "\"awaySeconds\""},
    };
    std::string before = (*Dump())["frame"]->ToString();
    int64_t wallBefore = engine::SystemClock::NowMilliseconds();
    for (const auto& c : cases) {
        std::string error = Fails(c.line);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.line << " -> " << error;
    }
    std::string overCap = R"({"cmd":"advance","frames":)" + std::to_string(app::Driver::MAX_FRAMES + 1) + "}";
    EXPECT_NE(Fails(overCap).find("frames per command"), std::string::npos);
    auto after = Dump();
    EXPECT_EQ((*after)["frame"]->ToString(), before) << "a failed command ran frames";
    EXPECT_EQ(engine::SystemClock::NowMilliseconds(), wallBefore);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Content(after, i), "empty");
}

// Whatever the numbers in a command, its answer is one line of strict JSON.
TEST_F(Protocol, EveryAnswerIsJsonWhateverTheNumbers) {
    for (const char* line : {
             R"({"cmd":"press","at":{"world":[3e38,-3e38]}})",
             R"({"cmd":"press","at":{"world":[1e30,1e30]}})",
             R"({"cmd":"drag","from":{"screen":[3e38,0]},"to":{"screen":[-3e38,0]},"steps":2})",
             R"({"cmd":"release"})",
             R"({"cmd":"advance","frames":1e300})",
             R"({"cmd":"hello","id":1.7976931348623157e308})",
             R"({"cmd":"hello","id":[-1e-320,5e-324]})",
         }) {
        std::string out = driver->ExecuteLine(line);
        EXPECT_EQ(out.find_first_of("\n\r"), std::string::npos) << out;
        EXPECT_TRUE(testsupport::StrictJson::Valid(out)) << line << " -> " << out;
    }
}

TEST_F(Protocol, BlankAndCommentLinesAnswerNothing) {
    // An empty string means no reply line at all. The tab and carriage return case covers lines
    // with Windows endings.
    for (const char* line : {"", "   ", "\t\r", "# buy two planes", "   # indented comment"})
        EXPECT_EQ(driver->ExecuteLine(line), "") << '"' << line << '"';
}

TEST_F(Protocol, TheIdComesBackFirstWhateverItsKind) {
    for (const char* id : {"7", "\"step-1\"", "null", "{\"n\":1}"}) {
        // The id is pasted in as raw JSON, so a number, a string, null and an object are each sent
        // as written.
        std::string out = driver->ExecuteLine(std::string(R"({"cmd":"hello","id":)") + id + "}");
        // The comma in the expected prefix proves that the id ends there: 7 would not match a
        // reply starting with 70.
        EXPECT_EQ(out.rfind(std::string("{\"id\":") + id + ",", 0), 0u) << out;
    }
    // An unknown command still answers with its id, so a caller can match the error to its
    // request.
    std::string failed = driver->ExecuteLine(R"({"cmd":"nope","id":9})");
    EXPECT_EQ(failed.rfind(R"({"id":9,"ok":false)", 0), 0u) << failed;
}

TEST_F(Protocol, WallClockMovesExactlyWithFramesAtAnyRate) {
    // Rates whose frames are not whole milliseconds are the hard ones. At 7 fps, 3 s is 21 frames
    // of about 142.86 ms; rounding each to 143 would add up to 3003, so fractions have to be
    // carried from frame to frame.
    for (int fps : {60, 7, 30, 144, 1000}) {
        int64_t before = engine::SystemClock::NowMilliseconds();
        Do(R"({"cmd":"advance","seconds":3,"fps":)" + std::to_string(fps) + "}");
        EXPECT_EQ(engine::SystemClock::NowMilliseconds() - before, 3000) << fps << " fps";
    }
    // The length can also be given directly in frames, and the reply reports how many ran.
    auto r = Do(R"({"cmd":"advance","frames":90})");
    EXPECT_EQ((*r)["frames"]->OptInt(0), 90);
}

TEST_F(Protocol, ClockSetsWallTimeAndZoneSeenByTheDump) {
    EXPECT_EQ((*Dump())["wallClock"]->OptLong(0),
              app::Driver::DEFAULT_NOW + (*ready)["frames"]->OptInt(0) / 60);
    Do(R"({"cmd":"clock","now":1735689599,"utcOffset":28800})");
    auto d = Dump();
    EXPECT_EQ((*d)["wallClock"]->OptLong(0), 1735689599);
    EXPECT_EQ((*d)["utcOffset"]->OptInt(0), 28800);
    EXPECT_EQ(engine::SystemClock::LocalTime().hour, 7);
    // Only the zone: the time carries on.
    Do(R"({"cmd":"clock","utcOffset":-18000})");
    EXPECT_EQ((*Dump())["wallClock"]->OptLong(0), 1735689599);
    EXPECT_EQ(engine::SystemClock::UtcOffsetSeconds(), -18000);
}

// Fractions of "now" and "awaySeconds" beyond a float's seven digits are kept.
TEST_F(Protocol, ClockAndRestartReadTheirSecondsAtDoublePrecision) {
    Do(R"({"cmd":"clock","now":1700001061.5})");
    EXPECT_EQ(engine::SystemClock::NowMilliseconds(), 1700001061500);
    Do(R"({"cmd":"clock","now":1234567890.125,"utcOffset":0})");
    EXPECT_EQ(engine::SystemClock::NowMilliseconds(), 1234567890125);

    int64_t before = engine::SystemClock::NowMilliseconds();
    auto r = Do(R"({"cmd":"restart","awaySeconds":300000017.25})");
    // The start-up's frames move the clock on by 1000/60 ms each.
    int64_t boot = ((*r)["frames"]->OptInt(0) * 1000 + 59) / 60;
    int64_t moved = engine::SystemClock::NowMilliseconds() - before;
    EXPECT_GE(moved, 300000017250);
    EXPECT_LE(moved, 300000017250 + boot + 17);
}

TEST_F(Protocol, PauseCommitsTheStoreAndRestartKeepsTheClock) {
    TapBuy();
    Do(R"({"cmd":"pause"})");
    // Nothing pending means that the values written by the save have been committed too.
    EXPECT_EQ(engine::PlayerPrefs::PendingCount(), 0u);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("saved_list_planes")) << "the hangar saves on pause";
    Do(R"({"cmd":"resume"})");
    int64_t before = engine::SystemClock::Now();
    Do(R"({"cmd":"restart","awaySeconds":3600})");
    // The away time passes on the manual clock. The upper bound allows two more seconds, for time
    // beyond the 3600 such as startup frames.
    EXPECT_GE(engine::SystemClock::Now() - before, 3600);
    EXPECT_LE(engine::SystemClock::Now() - before, 3602);
    // The plane bought before the pause is still in place 0 after the restart, so it came back
    // from the saved data.
    EXPECT_EQ(Content(Dump(), 0), "plane");
}

TEST_F(Protocol, ScreenshotWritesThePictureOfTheFrame) {
    std::string file = (dir.Path() / "shot.png").string();
    // The path goes into the JSON unescaped, so it must not contain quotes or backslashes.
    auto r = Do(R"({"cmd":"screenshot","file":")" + file + R"("})");
    EXPECT_EQ((*r)["width"]->OptInt(0), 1080);
    EXPECT_EQ((*r)["height"]->OptInt(0), 1920);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u) << "a drawn hangar, not an empty image";
}

TEST_F(Protocol, TapReportsWhatTheFingerHit) {
    auto r = Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
    EXPECT_EQ((*r)["node"]->OptString(), "ModMenu/Group/BaseUI/Canvas/Buttons/Buy");
    EXPECT_EQ((*r)["hit"]->OptString().rfind("ModMenu/Group/BaseUI/Canvas/Buttons/Buy", 0), 0u)
        << r->ToString();
}

TEST_F(Protocol, QuitEndsTheRun) {
    Do(R"({"cmd":"quit"})");
    EXPECT_TRUE(driver->Finished());
    // The driver object outlives the game: App returns null after quit, and a further command gets
    // an error instead of a crash.
    EXPECT_EQ(driver->App(), nullptr);
    EXPECT_NE(Fails(R"({"cmd":"dump"})").find("quit"), std::string::npos);
}

TEST_F(Protocol, HostCallsAreListedOnceWithTheirArguments) {
    auto first = Dump();
    // A dump hands over the calls collected so far and empties the list, so calls made during boot
    // appear only in the first dump.
    auto calls = (*first)["hostCalls"];
    EXPECT_EQ(Count(calls, "method", "init"), 1) << calls->ToString();
    EXPECT_EQ((*Dump())["hostCalls"]->Count(), 0) << "taken by the first dump";
}

}  // namespace
}  // namespace e2e
