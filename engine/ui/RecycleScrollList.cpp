#include "engine/ui/RecycleScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float RecycleScrollList::ViewLength() const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return 0.0f;
    Vector2 s = rt->size();
    return horizontal ? s.x : s.y;
}

float RecycleScrollList::MaxScroll() const {
    // Ten rows of 100 with spacing 10 and padding 20 make 40 + 1000 + 90 = 1130, so a view of 400
    // can scroll 730. Gaps lie only between rows, and the inner max keeps an empty list from
    // counting -1 of them.
    float total = padding * 2 + float(_count) * cellSize + float(std::max(0, _count - 1)) * spacing;
    return std::max(0.0f, total - ViewLength());
}

void RecycleScrollList::Start() {
    UpdateCells(false);
}

void RecycleScrollList::Update() {
    Tick(Time::unscaledDeltaTime());
}

void RecycleScrollList::SetCount(int count) {
    _count = std::max(0, count);
    // The new count has to be stored first, since MaxScroll reads it; a shorter list then pulls
    // the offset back into range.
    _offset = std::clamp(_offset, 0.0f, MaxScroll());
    UpdateCells(true);
}

void RecycleScrollList::Refresh() {
    UpdateCells(true);
}

void RecycleScrollList::SetScrollPosition(float offset) {
    _offset = std::clamp(offset, 0.0f, MaxScroll());
    UpdateCells(false);
}

void RecycleScrollList::ScrollToRow(int index, float duration) {
    // Row 0 means the very start (its lead padding included).
    float target = index <= 0 ? 0.0f : std::clamp(padding + float(index) * Stride(), 0.0f, MaxScroll());
    _velocity = 0.0f;
    if (duration <= 0.0f) {
        _glideLeft = 0.0f;
        SetScrollPosition(target);
        return;
    }
    _glideFrom = _offset;
    _glideTo = target;
    _glideTime = duration;
    _glideLeft = duration;
}

void RecycleScrollList::OnUIBeginDrag(const UIPointerEvent&) {
    _dragging = true;
    _glideLeft = 0.0f;
    _velocity = 0.0f;
}

void RecycleScrollList::OnUIDrag(const UIPointerEvent& e) {
    // Dragging the content up (y grows upwards) or left shows later rows.
    float d = horizontal ? -e.delta.x : e.delta.y;
    float before = _offset;
    SetScrollPosition(_offset + d);
    float dt = Time::unscaledDeltaTime();
    // Measured from the clamped offset, so pulling against either end leaves no speed to coast
    // with. Moving 10 units in 0.02 seconds gives 500 units per second.
    if (dt > 0) _velocity = (_offset - before) / dt;
}

void RecycleScrollList::OnUIEndDrag(const UIPointerEvent&) {
    _dragging = false;
    if (!inertia) _velocity = 0.0f;
}

void RecycleScrollList::Tick(float dt) {
    if (dt <= 0) return;
    if (_glideLeft > 0.0f) {
        _glideLeft = std::max(0.0f, _glideLeft - dt);
        // _glideTime is above 0 here, as ScrollToRow starts a glide only for a positive duration.
        // Halfway through, t is 0.5 and eased is 1 - 0.125 = 0.875, so a glide from 0 to 400
        // stands at 350.
        float t = 1.0f - _glideLeft / _glideTime;
        float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        SetScrollPosition(_glideFrom + (_glideTo - _glideFrom) * eased);
        return;
    }
    if (_dragging || _velocity == 0.0f) return;
    float before = _offset;
    SetScrollPosition(_offset + _velocity * dt);
    // The power makes the slowdown independent of frame rate: two ticks of half a second multiply
    // to the same factor as one tick of a second.
    _velocity *= std::pow(decelerationRate, dt);
    // An unchanged offset means the list has hit an end, so coasting stops there.
    if (std::fabs(_velocity) < 1.0f || _offset == before) _velocity = 0.0f;
}

Node* RecycleScrollList::CellAt(int index) const {
    auto it = _visible.find(index);
    return it == _visible.end() ? nullptr : it->second.Get();
}

std::vector<int> RecycleScrollList::VisibleRows() const {
    std::vector<int> out;
    for (auto& [i, n] : _visible) out.push_back(i);
    return out;
}

void RecycleScrollList::LayoutContent() {
    RectTransform* c = content.Get();
    if (!c) return;
    float total = padding * 2 + float(_count) * cellSize + float(std::max(0, _count - 1)) * spacing;
    if (horizontal) {
        c->SetAnchors({0, 0}, {0, 1});
        c->SetPivot({0, 0.5f});
        c->SetSizeDelta({total, 0});
        c->SetAnchoredPosition({-_offset, 0});
    } else {
        c->SetAnchors({0, 1}, {1, 1});
        c->SetPivot({0.5f, 1});
        c->SetSizeDelta({0, total});
        c->SetAnchoredPosition({0, _offset});
    }
}

Node* RecycleScrollList::TakeCell() {
    while (!_spare.empty()) {
        Ref<Node> n = _spare.back();
        _spare.pop_back();
        // A pooled cell may have been destroyed while it waited; such entries are dropped and the
        // search goes on.
        if (n) {
            n->SetActive(true);
            return n.Get();
        }
    }
    Node* parent = content ? content->node() : node();
    Node* cell = nullptr;
    if (cellTemplate)
        cell = Instantiate(cellTemplate, parent);
    else if (createCell)
        cell = createCell(parent);
    if (!cell) {
        Log::Error("RecycleScrollList on \"" + node()->name() + "\": no cell template");
        return nullptr;
    }
    // PlaceCell uses the RectTransform without checking for it.
    if (!cell->GetComponent<RectTransform>()) cell->AddComponent<RectTransform>();
    ++_built;
    return cell;
}

void RecycleScrollList::PlaceCell(Node* cell, int index) {
    auto* rt = cell->GetComponent<RectTransform>();
    // Positions are relative to the content node, so scrolling moves only that node and a cell is
    // placed once per row it takes. Row 3 with size 100, spacing 10 and padding 20 starts at 350,
    // which is y -350 in a vertical list.
    float start = padding + float(index) * Stride();
    if (horizontal) {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetPivot({0, 0.5f});
        rt->SetSizeDelta({cellSize, 0});
        rt->SetAnchoredPosition({start, 0});
    } else {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, cellSize});
        rt->SetAnchoredPosition({0, -start});
    }
}

void RecycleScrollList::UpdateCells(bool refillAll) {
    LayoutContent();
    auto range = LayoutMath::VisibleRows(_count, Stride(), cellSize, padding, _offset, ViewLength());
    // Hand back the cells of rows that left the view (or whose cell died).
    for (auto it = _visible.begin(); it != _visible.end();) {
        // Retiring comes before the fill below so that a row leaving the view can pass its cell to
        // one entering in the same call. An empty range contains no index, so it retires every
        // cell.
        if (!it->second || !range.Contains(it->first)) {
            if (it->second) {
                it->second->SetActive(false);
                _spare.push_back(it->second);
            }
            it = _visible.erase(it);
        } else {
            ++it;
        }
    }
    if (range.Empty()) return;
    for (int i = range.first; i <= range.last; ++i) {
        auto it = _visible.find(i);
        if (it != _visible.end()) {
            if (refillAll) onCellUpdate.Invoke(it->second.Get(), i);
            continue;
        }
        Node* cell = TakeCell();
        if (!cell) return;
        // The cell is recorded and placed before the callback runs, so CellAt already finds it
        // from there.
        _visible[i] = cell;
        PlaceCell(cell, i);
        onCellUpdate.Invoke(cell, i);
    }
}

}  // namespace engine
