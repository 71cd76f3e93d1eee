// TweenPath::Sample against PointAt/DirectionAt, and linear directions against the waypoints.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

using namespace engine;

namespace {

// One path shape; name labels a failure, because the same fractions run over all the shapes.
struct PathCase {
    const char* name;
    std::vector<Vector3> points;
    bool closed;
    TweenPath::Kind kind;
};

TEST(TweenPathSample, SameAsPointAtAndDirectionAtOnEveryShape) {
    using K = TweenPath::Kind;
    const std::vector<Vector3> square = {{0, 0, 0}, {4, 0, 0}, {4, 2, 1}, {0, 2, 0}};
    // The first three shapes have no length to divide by: no waypoints, one waypoint, and two that
    // coincide. Sample has to agree with the separate queries there too.
    const PathCase cases[] = {
        {"empty", {}, true, K::Linear},
        {"one point", {{3, 4, 0}}, false, K::Linear},
        {"zero length", {{1, 1, 0}, {1, 1, 0}}, false, K::Linear},
        {"open linear", square, false, K::Linear},
        {"closed linear", square, true, K::Linear},
        {"open curve", square, false, K::CatmullRom},
        {"closed curve", square, true, K::CatmullRom},
    };
    for (const PathCase& c : cases) {
        TweenPath path(c.points, c.closed, c.kind);
        // Values below 0 and above 1 check that both routes treat out-of-range fractions alike.
        for (float f : {-0.5f, 0.0f, 0.1f, 0.25f, 1.0f / 3, 0.5f, 0.74f, 0.999f, 1.0f, 1.5f}) {
            Vector3 p;
            // A preset that is no unit direction exposes a Sample that returns without writing d,
            // as an early exit for an empty path might.
            Vector2 d{9, 9};
            path.Sample(f, p, d);
            // The comparison is exact, so Sample must give the very same floats as PointAt, not
            // merely close ones.
            EXPECT_EQ(p, path.PointAt(f)) << c.name << " f=" << f;
            EXPECT_EQ(d, path.DirectionAt(f)) << c.name << " f=" << f;
        }
    }
}

TEST(TweenPathSample, LinearDirectionIsTheCurrentLeg) {
    // Legs of 4, 2, 4 and 2 units: fractions 0..1/3, 1/3..1/2, 1/2..5/6, 5/6..1.
    TweenPath path({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, true);
    struct Leg {
        float f;
        Vector2 dir;
    };
    // The fractions lie inside the legs, away from corners where the direction changes. For
    // example, 0.4 of 12 units is 4.8, which is 0.8 up the second leg, so the direction is (0, 1).
    for (Leg leg : {Leg{0.1f, {1, 0}}, Leg{0.4f, {0, 1}}, Leg{0.6f, {-1, 0}}, Leg{0.9f, {0, -1}}}) {
        Vector3 p;
        Vector2 d;
        path.Sample(leg.f, p, d);
        EXPECT_NEAR(d.x, leg.dir.x, 1e-6f) << leg.f;
        EXPECT_NEAR(d.y, leg.dir.y, 1e-6f) << leg.f;
    }
}

// Under a moved, turned and scaled parent at depth, the path drives the world x/y and heading
// while the world depth stays where it was.
TEST(TweenPathSample, PathTweenUnderATransformedParentKeepsWorldDepth) {
    Engine engine;
    Node* parent = Node::Create("parent");
    parent->SetLocalPosition({5, -3, 2});
    parent->SetLocalRotation(30);
    parent->SetLocalScale(Vector3{2, 0.5f, 1});
    Node* plane = Node::Create("plane", parent);
    // World depth is the parent's 2 plus 1.5 at a z scale of 1, giving the 3.5 expected below; the
    // rotation turns x and y and leaves z alone.
    plane->SetLocalPosition({1, 1, 1.5f});
    TweenPath road({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, true);  // 12 units round
    Tween::Path(plane, road, 12.0f).SetEase(Ease::Linear).OrientToPath();
    engine.Step(0.0f);  // the tween is first stepped in the frame after its creation
    struct Stop {
        float at;
        Vector2 pos;
        float heading;
    };
    float now = 0;
    // At 12 units in 12 s the plane covers one unit per second. After 5 s it has done the 4-unit
    // bottom leg and 1 unit up, so it is at (4, 1) heading 90 degrees.
    for (Stop stop : {Stop{2.0f, {2, 0}, 0.0f}, Stop{5.0f, {4, 1}, 90.0f}, Stop{7.0f, {3, 2}, 180.0f},
                      Stop{11.0f, {0, 1}, -90.0f}}) {
        // The small tolerance stops rounding from adding a frame once the stop has been reached.
        // The count carries on between stops, so they must be listed in rising order of time.
        for (; now < stop.at - 1e-4f; now += 0.25f) engine.Step(0.25f);
        EXPECT_NEAR(plane->position().x, stop.pos.x, 1e-3f) << stop.at;
        EXPECT_NEAR(plane->position().y, stop.pos.y, 1e-3f) << stop.at;
        EXPECT_FLOAT_EQ(plane->position().z, 3.5f) << stop.at;
        EXPECT_NEAR(plane->rotation(), stop.heading, 1e-3f) << stop.at;
    }
}

}  // namespace
