/*
 * Turns waypoints into a path that can be sampled evenly by distance. The constructor walks the
 * segments once and records running length against curve parameter; later queries map a length
 * fraction back through those tables and evaluate the segment there. Lengths and directions use x
 * and y only, while points keep their z. Named paths live in one map shared by the whole process.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

constexpr int SAMPLES_PER_SEGMENT = 16;

std::map<std::string, TweenPath, std::less<>>& Registry() {
    static std::map<std::string, TweenPath, std::less<>> paths;
    return paths;
}

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the bend between them.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

}  // namespace

TweenPath::TweenPath(std::vector<Vector3> points, bool closed, Kind kind)
    : _points(std::move(points)), _closed(closed), _kind(kind) {
    size_t segs = SegmentCount();
    if (segs == 0) return;
    int perSeg = _kind == Kind::Linear ? 1 : SAMPLES_PER_SEGMENT;
    Vector3 prev = Segment(0, 0.0f);
    // Entry i of both tables describes the same sample: halfway through segment 2, _sampleU holds
    // 2.5.
    _cumulative.push_back(0.0f);
    _sampleU.push_back(0.0f);
    for (size_t s = 0; s < segs; ++s)
        for (int i = 1; i <= perSeg; ++i) {
            float u = static_cast<float>(i) / perSeg;
            Vector3 p = Segment(s, u);
            _length += Vector2::Distance(prev, p);
            _cumulative.push_back(_length);
            _sampleU.push_back(static_cast<float>(s) + u);
            prev = p;
        }
    if (_kind == Kind::Linear)
        for (size_t s = 0; s < segs; ++s)
            _segmentDir.push_back((Segment(s, 1.0f).xy() - Segment(s, 0.0f).xy()).Normalized());
}

size_t TweenPath::SegmentCount() const {
    if (_points.size() < 2) return 0;
    return _closed ? _points.size() : _points.size() - 1;
}

// Open paths clamp neighbour indices, which repeats the end points; closed ones wrap, so with
// three points segment 2 runs from point 2 back to point 0.
Vector3 TweenPath::Segment(size_t seg, float u) const {
    long n = static_cast<long>(_points.size());
    // Indices stay within [-1, n + 1] (seg < n and n >= 2), so one wrap step is enough.
    auto at = [&](long i) -> Vector3 {
        if (_closed) return _points[static_cast<size_t>(i < 0 ? i + n : i >= n ? i - n : i)];
        return _points[static_cast<size_t>(std::clamp(i, 0L, n - 1))];
    };
    long i = static_cast<long>(seg);
    if (_kind == Kind::Linear) return Vector3::Lerp(at(i), at(i + 1), u);
    return CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), u);
}

// Needs at least one segment, as the tables are empty otherwise; callers check first. For linear
// points (0,0), (3,0), (3,4) the lengths are 0, 3, 7: f = 0.5 gives target 3.5 and k = 0.125,
// hence seg 1 and u 0.125.
void TweenPath::Locate(float f, size_t& seg, float& u) const {
    float target = std::clamp(f, 0.0f, 1.0f) * _length;
    auto it = std::lower_bound(_cumulative.begin(), _cumulative.end(), target);
    size_t idx = static_cast<size_t>(std::max<long>(1, it - _cumulative.begin()));
    idx = std::min(idx, _cumulative.size() - 1);
    float l0 = _cumulative[idx - 1], l1 = _cumulative[idx];
    float k = l1 > l0 ? (target - l0) / (l1 - l0) : 0.0f;
    float param = _sampleU[idx - 1] + (_sampleU[idx] - _sampleU[idx - 1]) * k;
    size_t segs = SegmentCount();
    // At f = 1 param equals the segment count, so the cap yields the last segment with u = 1.
    seg = std::min(static_cast<size_t>(param), segs - 1);
    u = param - static_cast<float>(seg);
}

Vector3 TweenPath::PointAt(float f) const {
    if (_points.empty()) return {};
    if (SegmentCount() == 0) return _points.front();
    size_t seg;
    float u;
    Locate(f, seg, u);
    return Segment(seg, u);
}

Vector2 TweenPath::Direction(size_t seg, float u) const {
    if (_kind == Kind::Linear) return _segmentDir[seg];
    // The window is cut at the segment ends, so the difference becomes one-sided there.
    float a = std::max(0.0f, u - 0.01f), b = std::min(1.0f, u + 0.01f);
    return (Segment(seg, b).xy() - Segment(seg, a).xy()).Normalized();
}

Vector2 TweenPath::DirectionAt(float f) const {
    if (SegmentCount() == 0 || _length <= 0.0f) return {};
    size_t seg;
    float u;
    Locate(f, seg, u);
    return Direction(seg, u);
}

void TweenPath::Sample(float f, Vector3& point, Vector2& direction) const {
    direction = {};
    if (_points.empty()) {
        point = {};
        return;
    }
    if (SegmentCount() == 0) {
        point = _points.front();
        return;
    }
    size_t seg;
    float u;
    Locate(f, seg, u);
    point = Segment(seg, u);
    if (_length > 0.0f) direction = Direction(seg, u);
}

void TweenPath::Register(std::string name, TweenPath path) {
    Registry()[std::move(name)] = std::move(path);
}

// The pointer survives adding other names; registering the same name again changes the path behind
// it, and removing the name leaves it dangling.
const TweenPath* TweenPath::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

void TweenPath::Unregister(std::string_view name) {
    auto it = Registry().find(name);
    if (it != Registry().end()) Registry().erase(it);
}

void TweenPath::ClearRegistry() {
    Registry().clear();
}

}  // namespace engine
