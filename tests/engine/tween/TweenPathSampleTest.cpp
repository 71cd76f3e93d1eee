// TweenPath::Sample against PointAt/DirectionAt, and linear directions against the waypoints.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/TweenPath.h"

using namespace engine;

namespace {

struct PathCase {
    const char* name;
    std::vector<Vector3> points;
    bool closed;
    TweenPath::Kind kind;
};

TEST(TweenPathSample, SameAsPointAtAndDirectionAtOnEveryShape) {
    using K = TweenPath::Kind;
    const std::vector<Vector3> square = {{0, 0, 0}, {4, 0, 0}, {4, 2, 1}, {0, 2, 0}};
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
        for (float f : {-0.5f, 0.0f, 0.1f, 0.25f, 1.0f / 3, 0.5f, 0.74f, 0.999f, 1.0f, 1.5f}) {
            Vector3 p;
            Vector2 d{9, 9};
            path.Sample(f, p, d);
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
    for (Leg leg : {Leg{0.1f, {1, 0}}, Leg{0.4f, {0, 1}}, Leg{0.6f, {-1, 0}}, Leg{0.9f, {0, -1}}}) {
        Vector3 p;
        Vector2 d;
        path.Sample(leg.f, p, d);
        EXPECT_NEAR(d.x, leg.dir.x, 1e-6f) << leg.f;
        EXPECT_NEAR(d.y, leg.dir.y, 1e-6f) << leg.f;
    }
}

}  // namespace
