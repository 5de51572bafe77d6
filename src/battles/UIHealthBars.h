#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "dinosaurs/FigureProjection.h"
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class HealthBar;
class Dinosaur;

// One corner of a bar quad: a point on the health layer, (0, 0) at its lower left, y up, and an 8-bit colour.
struct HealthBarVertex {
    glm::vec3 position{0.0f};
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

struct HealthBarQuad {
    HealthBarVertex vertices[4];
};

// The health bars of the gym, drawn as one overlay: every frame it rebuilds a single mesh with two quads
// per shown bar (background, then the fill over it), each bar at the gym camera's projection of its
// dinosaur. It also keeps each dinosaur's level label, and its bar, just over the top of its figure as
// the front end draws it. Lives on the in-world health layer; the front end draws the mesh only while
// that layer is shown.
class UIHealthBars final : public engine::Component {
public:
    UIHealthBars(engine::SceneObject& owner, Scene& scene);

    int Height = 8;  // of a bar, in canvas units
    int Width = 8;  // of a bar, in canvas units
    // Inset of the filled part on every side.
    int Border = 2;
    // Its alpha is not used: the bar's opacity is.
    engine::Color Background{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Canvas* healthCanvas = nullptr;
    // Canvas units between a figure's top and its bar, and between what is under a label and the label.
    float headGap = 6.0f;
    float levelLabelGap = 4.0f;

    // The shown bars, in the order they were shown.
    void Register(HealthBar& bar);
    void Unregister(HealthBar& bar);
    std::span<HealthBar* const> Active() const { return active_; }

    // Level labels over their dinosaurs, then the bar mesh, at once.
    void LateUpdate();
    // The scene's late work of a frame: nothing of the layer is seen until the frame is drawn, so the
    // placing waits for PlaceForDraw, but for the frame the layer comes into view, which is placed here
    // (what is read from the scene between frames then stands where it would be drawn).
    void EndFrame();
    // Before a frame is drawn: the placing this frame has not had yet.
    void PlaceForDraw();
    void PlaceLevelLabels();
    void RebuildMesh();

    // The mesh of the last rebuild, in drawing order.
    std::span<const HealthBarQuad> Mesh() const { return mesh_; }
    // True while the layer it draws on is shown.
    bool IsShown() const;
    // Quads held per kind (background or fill); grows, never shrinks.
    int QuadCapacity() const { return static_cast<int>(quadsBg_.size()); }

private:
    static constexpr int kMinimumQuads = 64;  // held per kind from the start, so the first bars allocate nothing

    void InitArrays();
    void SeparateLabels(const std::vector<Dinosaur*>& roster);
    void PlaceOverHead(const engine::CameraView& camera, Dinosaur& dino, double time,
                       FigureProjection::Silhouette& silhouette);
    void DrawBar(int index, float cx, float cy, float fill, engine::Color color, float opacity);

    Scene& scene_;
    std::vector<HealthBar*> active_;
    std::vector<HealthBarQuad> quadsBg_;
    std::vector<HealthBarQuad> quadsFg_;
    std::vector<HealthBarQuad> mesh_;
    // One per roster entry, in roster order: each figure's silhouette as its label was last placed.
    std::vector<FigureProjection::Silhouette> silhouettes_;
    // Whether the layer was shown at the last frame's end, and whether the frame has been placed since.
    bool wasShown_ = false;
    bool placed_ = false;
};

}  // namespace tarvokan
