/*
 * Decides which presses the darkening takes: a point is caught when the mask blocks the pointer,
 * its rectangle contains the point and InHole, measuring against the hole widget's current
 * rectangle, says no.
 */
#include "engine/CutoutMaskUI.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace tarvokan::engine {

CutoutMaskUI::CutoutMaskUI(ObjectRegistry& registry, std::string name)
    : Image(registry, std::move(name), WidgetKind::CutoutMask) {
    SetBlocksPointer(true);
    blocksWorld = false;
}

bool CutoutMaskUI::CatchesPointerAt(glm::vec2 canvasPoint, const Rect& canvasRect) const {
    return BlocksPointer() && canvasRect.Contains(canvasPoint) && !InHole(canvasPoint);
}

bool CutoutMaskUI::InHole(glm::vec2 canvasPoint) const {
    if (hole == nullptr) return false;
    const Rect rect = hole->CanvasRect();
    // An empty rectangle counts as no hole, which also keeps the ellipse test from dividing by
    // zero.
    if (rect.w <= 0.0f || rect.h <= 0.0f) return false;
    const glm::vec2 half{rect.w * 0.5f, rect.h * 0.5f};
    const glm::vec2 local = glm::abs(canvasPoint - rect.Center());
    if (holeIsCircle) {
        const glm::vec2 unit = local / half;
        return unit.x * unit.x + unit.y * unit.y <= 1.0f;
    }
    if (local.x > half.x || local.y > half.y) return false;
    // Past the straight part of either side, the point must lie within its corner's circle.
    const float radius = std::clamp(holeCornerRadius, 0.0f, std::min(half.x, half.y));
    // With half 100 by 50 and radius 24, local (90, 40) gives (14, 14): 392 <= 576, in the hole.
    // Local (98, 48) gives (22, 22): 968, on the darkness.
    const glm::vec2 intoCorner = local - (half - glm::vec2{radius});
    if (intoCorner.x <= 0.0f || intoCorner.y <= 0.0f) return true;
    return intoCorner.x * intoCorner.x + intoCorner.y * intoCorner.y <= radius * radius;
}

}  // namespace tarvokan::engine
