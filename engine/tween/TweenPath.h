#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

// A path of waypoints in world space, sampled by arc length. Closed paths return to the first point.
class TweenPath {
public:
    enum class Kind { Linear, CatmullRom };

    TweenPath() = default;
    TweenPath(std::vector<Vector3> points, bool closed, Kind kind = Kind::Linear);

    const std::vector<Vector3>& points() const { return _points; }
    bool closed() const { return _closed; }
    Kind kind() const { return _kind; }
    // Total length in world units (0 with fewer than two points).
    float length() const { return _length; }
    // The point at fraction f in [0, 1] of the length.
    Vector3 PointAt(float f) const;
    // The unit direction of travel at fraction f (zero when the path has no length).
    Vector2 DirectionAt(float f) const;
    // PointAt(f) and DirectionAt(f) together, locating f on the path once.
    void Sample(float f, Vector3& point, Vector2& direction) const;

    // Named paths shared by the scene and the tweens (the runway track "Road"). Register replaces;
    // Find returns nullptr when the name is unknown. Cleared by Engine::ResetStatics.
    static void Register(std::string name, TweenPath path);
    static const TweenPath* Find(std::string_view name);
    static void Unregister(std::string_view name);
    static void ClearRegistry();

private:
    Vector3 Segment(size_t seg, float u) const;
    size_t SegmentCount() const;
    void Locate(float f, size_t& seg, float& u) const;
    Vector2 Direction(size_t seg, float u) const;

    std::vector<Vector3> _points;
    bool _closed = false;
    Kind _kind = Kind::Linear;
    std::vector<float> _cumulative;    // arc length at the end of each sample
    std::vector<float> _sampleU;       // segment-relative parameter of each sample (seg + u)
    std::vector<Vector2> _segmentDir;  // linear paths: unit direction of each segment
    float _length = 0.0f;
};

}  // namespace engine
