// The hangar record on disk while the game runs: what a process killed between two frames leaves.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>

#include "game/hangar/GiftBox.h"
#include "game/hangar/SaveObject.h"
#include "tests/game/hangar/HangarFixture.h"

using namespace hangartest;

namespace {

// The store opened on a real database file; On() reads what a second connection sees in that
// file, i.e. what a fresh start after a kill would load.
class DiskSaveTest : public HangarFixture {
protected:
    void SetUp() override {
        HangarFixture::SetUp();
        ASSERT_TRUE(engine::PlayerPrefs::Open(data.Path()));
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        HangarFixture::TearDown();
    }

    std::optional<std::string> OnDisk(const std::string& key) const {
        sqlite3* db = nullptr;
        std::optional<std::string> out;
        std::string file = (data.Path() / engine::PlayerPrefs::FileName).string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &q, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                if (sqlite3_step(q) == SQLITE_ROW)
                    out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            }
            sqlite3_finalize(q);
        }
        sqlite3_close(db);
        return out;
    }
    // A restart of the app whose store commits at every frame end, as the program's loop does.
    void Boot() {
        FreshEngine();
        eng->AddFrameHook(engine::FramePhase::EndOfFrame, [] { engine::PlayerPrefs::EndFrame(); });
        Start();
    }
    std::string Record() const { return OnDisk(game::SaveObject::KEY).value_or("<none>"); }

    game::Plane* Put(int place, int level) { return Home()->SpawnAPlane(level - 1, Place(place), false); }

    testsupport::TempDir data;
};

std::string Planes(const std::string& planes, const std::string& boxes = "") {
    return R"({"listPlanes":[)" + planes + R"(],"listBoxes":[)" + boxes + "]}";
}

// Every change of the layout is in the database when its frame ends, with no pause or quit.
TEST_F(DiskSaveTest, EachLayoutChangeIsOnDiskWhenItsFrameEnds) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string record;
    };
    const std::string p0 = R"({"level":1,"flying":false,"parkingIndex":0})";
    const std::string p1 = R"({"level":1,"flying":false,"parkingIndex":1})";
    const std::string p2 = R"({"level":3,"flying":false,"parkingIndex":2})";
    const Case cases[] = {
        {"purchase", [&] { TapBuy(); },
         Planes(p0 + "," + p1 + "," + p2 + R"(,{"level":1,"flying":false,"parkingIndex":3})")},
        {"merge",
         [&] {
             DragPlace(1, 0);
             Advance(0.6f);
         },
         Planes(R"({"level":2,"flying":false,"parkingIndex":0},)" + p2)},
        {"sell", [&] { Drag(PlacePos(2), BinPos()); }, Planes(p0 + "," + p1)},
        {"swap", [&] { DragPlace(2, 0); },
         Planes(R"({"level":3,"flying":false,"parkingIndex":0},)" + p1 +
                R"(,{"level":1,"flying":false,"parkingIndex":2})")},
        {"move to an empty place", [&] { DragPlace(2, 3); },
         Planes(p0 + "," + p1 + R"(,{"level":3,"flying":false,"parkingIndex":3})")},
        {"fly", [&] { Drag(PlacePos(2), RunwayPos()); },
         Planes(p0 + "," + p1 + R"(,{"level":3,"flying":true,"parkingIndex":2})")},
        {"call back and land",
         [&] {
             Drag(PlacePos(2), RunwayPos());
             Advance(0.5f);
             Tap(PlacePos(2));
             for (int i = 0; i < 60 * 20 && PlaneAt(2)->flying; ++i) Frames(1);
         },
         Planes(p0 + "," + p1 + "," + p2)},
        {"upgrade",
         [&] {
             PlaneAt(2)->UpgradeLevel(2);
             Advance(0.5f);
         },
         Planes(p0 + "," + p1 + R"(,{"level":5,"flying":false,"parkingIndex":2})")},
        {"gift box arrives",
         [&] {
             Home()->SpawnABox(Place(3), 1, true);
             Frames(1);
         },
         Planes(p0 + "," + p1 + "," + p2, R"({"planeLevel":2,"parkingIndex":3,"higherBox":true})")},
        {"gift box opens",
         [&] {
             Home()->SpawnABox(Place(3), 1, false)->StartAutoOpen();
             Advance(4.0f);
         },
         Planes(p0 + "," + p1 + "," + p2 + R"(,{"level":2,"flying":false,"parkingIndex":3})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        for (int i = 0; i < Parking()->PlaceCount(); ++i)
            if (Place(i)->Content()) engine::Destroy(Place(i)->Content());
        Frames(1);
        Put(0, 1);
        Put(1, 1);
        Put(2, 3);
        Frames(1);
        ASSERT_EQ(Record(), Planes(p0 + "," + p1 + "," + p2));
        c.act();
        EXPECT_EQ(Record(), c.record);
        EXPECT_FALSE(Home()->hangarChanged());
    }
}

// Planes still waiting for their staggered take-off are flying in every record written meanwhile:
// in the first frame's commit and on a quit within the first 0.6 s.
TEST_F(DiskSaveTest, PlanesWaitingForTheirTakeOffAreSavedAsFlying) {
    // Take-offs at 0, 0.3 and 0.6 s.
    game::CPlayerPrefs::SetString(game::SaveObject::KEY,
                                  Planes(R"({"level":1,"flying":true,"parkingIndex":0},)"
                                         R"({"level":2,"flying":true,"parkingIndex":1},)"
                                         R"({"level":3,"flying":true,"parkingIndex":3})"));
    const std::string bought = Planes(R"({"level":1,"flying":true,"parkingIndex":0},)"
                                      R"({"level":2,"flying":true,"parkingIndex":1},)"
                                      R"({"level":1,"flying":false,"parkingIndex":2},)"
                                      R"({"level":3,"flying":true,"parkingIndex":3})");
    Boot();
    Advance(0.1f);
    TapBuy();
    ASSERT_LT(Runway()->numRun, 3);
    EXPECT_EQ(Record(), bought);
    Advance(0.35f - now());
    ASSERT_LT(Runway()->numRun, 3);
    eng->Quit();
    EXPECT_EQ(game::CPlayerPrefs::GetString(game::SaveObject::KEY, ""), bought);
    // Quitting in the very first frame keeps every take-off too.
    Boot();
    eng->Quit();
    engine::PlayerPrefs::Save();
    EXPECT_EQ(Record(), bought);
}

}  // namespace
