#include <gtest/gtest.h>

#include "engine/ui/SpriteRenderer.h"
#include "game/hangar/FlyPlane.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/PlayerLevel.h"
#include "tests/game/hangar/HangarFixture.h"

using namespace hangartest;
using engine::Vector3;
using game::SoundOther;
using game::Utils;

namespace {

class PlaneTest : public HangarFixture {
protected:
    // Takes a level counted from 1, while SpawnAPlane() takes an index counted from 0. No coins
    // are paid.
    game::Plane* Put(int place, int level) { return Home()->SpawnAPlane(level - 1, Place(place), false); }
    // 0 means no plane, which is also the answer for a place holding a gift box; use IsEmpty() to
    // tell these apart.
    int Level(int place) const { return PlaneAt(place) ? PlaneAt(place)->level : 0; }
};

TEST_F(PlaneTest, EqualLevelsMergeOnTheDropPlaceAfterHalfASecond) {
    Start();
    Put(0, 3);
    Put(1, 3);
    DragPlace(0, 1);
    // The dragged plane still belongs to place 0 while it merges; the place is empty only once the
    // merge ends.
    EXPECT_TRUE(PlaneAt(0)->isMerging());
    EXPECT_FALSE(Home()->PlaneIsPress);
    // 21 frames after the drag the merge is still running. The next 12 bring the total to 33
    // frames, or 0.55 s, just past its end.
    Advance(0.35f);
    EXPECT_EQ(Level(1), 3);
    Advance(0.2f);
    EXPECT_TRUE(Place(0)->IsEmpty());
    EXPECT_EQ(Level(1), 4);
    EXPECT_EQ(Utils::GetUnlockedPlaneLevel(), 4);
    // The dialog receives the zero-based index of the level that was merged: two planes of level 3
    // give index 2. The merge sound is absent when a level is reached for the first time.
    EXPECT_EQ(mergeDialogs, (std::vector<int>{2}));
    EXPECT_EQ(CountSound(SoundOther::Merge), 0);
    // A second merge to a level already reached only plays the merge sound.
    Put(0, 3);
    Put(2, 3);
    DragPlace(2, 0);
    Advance(0.6f);
    EXPECT_EQ(Level(0), 4);
    EXPECT_TRUE(Place(2)->IsEmpty());
    EXPECT_EQ(mergeDialogs.size(), 1u);
    EXPECT_EQ(CountSound(SoundOther::Merge), 1);
}

TEST_F(PlaneTest, FirstMergeToLevelSixOpensTheDialogForIndexFour) {
    // Level 5 counts as reached, so level 6 is the first new one.
    Utils::SetUnlockedPlaneLevel(5);
    Start();
    Put(0, 5);
    Put(3, 5);
    DragPlace(3, 0);
    // Checked before any further time passes: the unlocked level and the dialog are due at the
    // drop, and only the new plane waits for the half second.
    EXPECT_EQ(Utils::GetUnlockedPlaneLevel(), 6);
    EXPECT_EQ(mergeDialogs, (std::vector<int>{4}));
    Advance(0.6f);
    EXPECT_EQ(Level(0), 6);
}

// Drops that do not merge: other level, top level, a gift box, a plane already merging.
TEST_F(PlaneTest, DropsThatSwapOrSnapBack) {
    struct Case {
        const char* name;
        int draggedLevel;
        int targetLevel;  // 0: a gift box on the target
        bool swaps;
        bool unswapSound;
    };
    Start();
    const int top = game::PlaneSprite::PlaneCount();
    ASSERT_EQ(top, 41);
    const Case cases[] = {
        {"other level", 3, 5, true, false},
        {"top level on top level", top, top, true, false},
        {"gift box", 3, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i)
            if (engine::Node* n = Place(i)->Content()) engine::Destroy(n);
        Frames(1);
        sounds.clear();
        Put(0, c.draggedLevel);
        if (c.targetLevel > 0)
            Put(1, c.targetLevel);
        else
            Home()->SpawnABox(Place(1), 0, false);
        Frames(20);
        DragPlace(0, 1);
        Advance(1.0f);
        if (c.swaps) {
            EXPECT_EQ(Level(1), c.draggedLevel);
            EXPECT_EQ(Level(0), c.targetLevel);
            EXPECT_NEAR(PlaneAt(0)->node()->position().x, PlacePos(0).x, 1e-4f);
            EXPECT_NEAR(PlaneAt(1)->node()->position().y, PlacePos(1).y, 1e-4f);
        } else {
            EXPECT_EQ(Level(0), c.draggedLevel);
            EXPECT_NE(Place(1)->GetBox(), nullptr);
            EXPECT_NEAR(PlaneAt(0)->node()->position().x, PlacePos(0).x, 1e-4f);
        }
        EXPECT_EQ(CountSound(SoundOther::Unswap), c.unswapSound ? 1 : 0);
        EXPECT_FALSE(PlaneAt(0)->isMerging());
    }
}

TEST_F(PlaneTest, ADropOnAnEmptyPlaceMovesThePlane) {
    Start();
    Put(0, 2);
    DragPlace(0, 3);
    EXPECT_TRUE(Place(0)->IsEmpty());
    EXPECT_EQ(Level(3), 2);
    // The link must hold in both directions: the place knows its plane, and the plane knows its
    // new place.
    EXPECT_EQ(PlaneAt(3)->parkingPlace.Get(), Place(3));
    // Dropped between places (nowhere near a place, the runway or the bin): it snaps back.
    Drag(PlacePos(3), PlacePos(3) + Vector3{1.2f, 0.0f, 0.0f});
    EXPECT_EQ(Level(3), 2);
    EXPECT_NEAR(PlaneAt(3)->node()->position().x, PlacePos(3).x, 1e-4f);
}

TEST_F(PlaneTest, SellingPaysHalfTheCurrentPriceAtTheBin) {
    Start();
    // Stores one purchase and a price of 1500, so half the current price is 750 and the total
    // becomes 10750. Half the first price of 1000 would give 10500.
    Utils::SetInt("plane_buy_num_0", 1);
    Utils::SetDecimal("plane_price_0", D("1500"));
    Put(2, 1);
    Drag(PlacePos(2), BinPos());
    EXPECT_TRUE(Place(2)->IsEmpty());
    EXPECT_EQ(game::CurrencyController::GetTotalCoin(), D("10750"));
    // Selling leaves the price of the next purchase as it was.
    EXPECT_EQ(Utils::GetPrice(0), D("1500"));
    EXPECT_EQ(CountSound(SoundOther::Goal), 1);
}

TEST_F(PlaneTest, TopLevelPlanesAreLeftOutOfMergePairs) {
    // Stored before Start(), which builds that many places.
    Utils::SetNumOfPlaces(6);
    Start();
    const int top = game::PlaneSprite::PlaneCount();
    Put(0, top);
    Put(1, top);
    EXPECT_TRUE(Parking()->GetMergePlane().empty());
    EXPECT_TRUE(Parking()->GetAllMergePlane().empty());
    // Levels 2, 3, 2, 3, 2: the first pair is places 0 and 2, all pairs 0-2 and 1-3.
    for (int i = 0; i < 2; ++i) engine::Destroy(PlaneAt(i)->node());
    Frames(1);
    const int levels[] = {2, 3, 2, 3, 2};
    std::vector<game::Plane*> p;
    for (int i = 0; i < 5; ++i) p.push_back(Put(i, levels[i]));
    EXPECT_EQ(Parking()->GetMergePlane(), (std::vector<game::Plane*>{p[0], p[2]}));
    // Pairs are listed in the order of their first plane. The third plane of level 2, on place 4,
    // finds no partner and is left out.
    EXPECT_EQ(Parking()->GetAllMergePlane(), (std::vector<game::Plane*>{p[0], p[2], p[1], p[3]}));
    EXPECT_EQ(Parking()->GetCanRunPlane(), p[0]->node());
    // Up to three places are asked for, but only place 5 is free.
    EXPECT_EQ(Parking()->GetEmptyPlace(3), (std::vector<game::ParkingPlace*>{Place(5)}));
}

TEST_F(PlaneTest, PlaceUnderAPointAndBoxes) {
    Utils::SetNumOfPlaces(7);
    Start();
    Home()->SpawnABox(Place(1), 0, false);
    // A box occupies its place although GetPlane() returns null there.
    EXPECT_FALSE(Place(1)->IsEmpty());
    EXPECT_EQ(Place(1)->GetPlane(), nullptr);
    EXPECT_EQ(Parking()->GetEmptyPlace(3), (std::vector<game::ParkingPlace*>{Place(0), Place(2), Place(3)}));
    // Put the lone last-row place on the world origin so distances are exact.
    Parking()->node()->SetPosition({0.0f, -Place(6)->node()->localPosition().y, 0.0f});
    ASSERT_EQ(PlacePos(6).x, 0.0f);
    ASSERT_EQ(PlacePos(6).y, 0.0f);
    // The reach is measured per axis and z is ignored: this point is about 1.12 away in a straight
    // line and still hits. At exactly 0.8 on either axis the place is missed.
    EXPECT_EQ(Parking()->GetNearestPlace({0.79f, -0.79f, 5.0f}), Place(6));
    EXPECT_EQ(Parking()->GetNearestPlace({0.8f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(Parking()->GetNearestPlace({0.0f, -0.8f, 0.0f}), nullptr);
    EXPECT_EQ(Parking()->GetPlace(7), nullptr);
    EXPECT_EQ(Parking()->GetPlace(-1), nullptr);
}

// During the half second of a merge the two planes are spent: picking one of them up again and
// dropping it on the bin, the runway or another plane changes nothing, and the merge still ends
// with one plane of the next level on the drop place.
TEST_F(PlaneTest, PlanesInAMergeCannotBeSoldFlownOrSwapped) {
    struct Case {
        const char* name;
        int dropOn;  // -1: sell bin, -2: runway, else a place index
    };
    const Case cases[] = {{"sell bin", -1}, {"runway", -2}, {"plane of another level", 2}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i)
            if (engine::Node* n = Place(i)->Content()) engine::Destroy(n);
        Frames(1);
        Put(0, 3);
        Put(1, 3);
        Put(2, 5);
        // Taken before the first drag, so a sale at any moment of the merge would show up as a
        // difference.
        engine::decimal coins = game::CurrencyController::GetTotalCoin();
        DragPlace(0, 1);
        // The plane on the drop place is marked as merging too, and it is the one picked up next.
        ASSERT_TRUE(PlaneAt(1)->isMerging());
        Vector3 to = c.dropOn == -1 ? BinPos() : c.dropOn == -2 ? RunwayPos() : PlacePos(c.dropOn);
        // This drag lasts six frames, 0.1 s, so it begins and ends well inside the merge.
        Drag(PlacePos(1), to);
        EXPECT_FALSE(Home()->PlaneIsPress);
        EXPECT_EQ(Runway()->numRun, 0);
        EXPECT_EQ(game::CurrencyController::GetTotalCoin(), coins);
        EXPECT_EQ(Level(2), 5);
        Advance(0.6f);
        // Fatal, because the next line dereferences the plane on place 1.
        ASSERT_EQ(Level(1), 4);
        EXPECT_FALSE(PlaneAt(1)->isMerging());
        EXPECT_TRUE(Place(0)->IsEmpty());
        EXPECT_EQ(Level(2), 5);
        EXPECT_EQ(game::CurrencyController::GetTotalCoin(), coins);
        EXPECT_EQ(Runway()->numRun, 0);
    }
}

// A merge adds the integer part of 1.5 to the power of the merged level, exactly also where a
// float power rounds up (levels 38 and 39).
TEST_F(PlaneTest, MergeExperienceIsTheIntegerPartOfOnePointFiveToTheLevel) {
    const std::pair<int, int> cases[] = {{1, 1},   {2, 2},        {3, 3},        {4, 5},        {5, 7},
                                         {10, 57}, {38, 4914369}, {39, 7371554}, {40, 11057332}};
    Utils::SetUnlockedPlaneLevel(game::PlaneSprite::PlaneCount());
    game::PlayerLevel::SetPassLevelPoint(2000000000);
    Start();
    for (auto [level, points] : cases) {
        SCOPED_TRACE(level);
        game::PlayerLevel::SetXPPoint(0);
        Put(0, level);
        Put(1, level);
        DragPlace(0, 1);
        EXPECT_EQ(game::PlayerLevel::GetXPPoint(), points);
        Advance(0.6f);
        ASSERT_EQ(Level(1), level + 1);
        engine::Destroy(PlaneAt(1)->node());
        Frames(1);
    }
    EXPECT_EQ(game::PlayerLevel::GetPlayerLevel(), 1);
}

TEST_F(PlaneTest, NothingHappensOnReleaseWhileADialogIsOpen) {
    Start();
    Put(0, 3);
    Put(1, 3);
    // Set before the drag and left on, so the release happens under an open dialog. The extra
    // second shows that the drop is not carried out later either.
    dialogOpen = true;
    DragPlace(0, 1);
    Advance(1.0f);
    EXPECT_EQ(Level(0), 3);
    EXPECT_EQ(Level(1), 3);
    EXPECT_FALSE(PlaneAt(0)->isMerging());
}

}  // namespace

namespace {

// Covers the guards outside the plane's own rules: the tutorial step reported through guideStep,
// and the dialog state that decides whether a tap on a box counts.
class TutorialGuardTest : public HangarFixture {
protected:
    game::Plane* Put(int place, int level) { return Home()->SpawnAPlane(level - 1, Place(place), false); }
};

// Drops while the tutorial shows a step: step 2 keeps planes off the runway, steps 2 and 3 keep
// them out of the bin and only let them onto the first two places.
TEST_F(TutorialGuardTest, StepsTwoAndThreeLimitWhereAPlaneMayGo) {
    int& step = rec.guideStep;
    struct Case {
        int step;
        const char* where;    // "runway", "bin", "place2", "place1"
        const char* outcome;  // "flies", "sold", "back", "moved", "back+unswap"
    };
    const Case cases[] = {
        {0, "runway", "flies"}, {2, "runway", "back"},        {3, "runway", "flies"},
        {0, "bin", "sold"},     {2, "bin", "back"},           {3, "bin", "back"},
        {0, "place2", "moved"}, {3, "place2", "back+unswap"}, {3, "place1", "back+unswap"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " at step " + std::to_string(c.step));
        for (int i = 0; i < 4; ++i)
            if (engine::Node* n = Place(i)->Content()) engine::Destroy(n);
        Frames(1);
        while (Runway()->numRun > 0) Runway()->StopAPlane(D("0"));
        sounds.clear();
        step = c.step;
        game::Plane* p = Put(0, 1);
        engine::Ref<game::Plane> ref(p);
        Vector3 to = std::string(c.where) == "runway"   ? RunwayPos()
                     : std::string(c.where) == "bin"    ? BinPos()
                     : std::string(c.where) == "place2" ? PlacePos(2)
                                                        : PlacePos(1);
        Drag(PlacePos(0), to);
        std::string outcome = c.outcome;
        if (outcome == "flies") {
            EXPECT_TRUE(p->flying);
        } else if (outcome == "sold") {
            EXPECT_FALSE(ref);
        } else if (outcome == "moved") {
            EXPECT_EQ(PlaneAt(2), p);
        } else {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(p->flying);
            EXPECT_EQ(PlaneAt(0), p);
            EXPECT_NEAR(p->node()->position().x, PlacePos(0).x, 1e-4f);
        }
        EXPECT_EQ(CountSound(SoundOther::Unswap), outcome == "back+unswap" ? 1 : 0);
    }
}

TEST_F(TutorialGuardTest, GiftBoxTapsWaitForClosedDialogsAndHigherBoxesOpenTheirDialog) {
    std::vector<game::GiftBox*>& opened = rec.giftBoxes;
    Start();
    game::GiftBox* plain = Home()->SpawnABox(Place(0), 4, false);
    game::GiftBox* higher = Home()->SpawnABox(Place(1), 6, true);
    Advance(0.3f);
    dialogOpen = true;
    Tap(PlacePos(0));
    Advance(1.0f);
    EXPECT_FALSE(plain->opened());
    dialogOpen = false;
    Tap(PlacePos(1));
    Advance(1.0f);
    EXPECT_EQ(opened, (std::vector<game::GiftBox*>{higher}));
    EXPECT_EQ(Place(1)->GetBox(), higher);
    Tap(PlacePos(0));
    Advance(0.6f);
    ASSERT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(PlaneAt(0)->level, 5);
}

}  // namespace
