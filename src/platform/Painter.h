#pragma once

#include <SDL.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/Color.h"
#include "engine/Widget.h"

namespace tarvokan::app {

class FrameComposer;

// Keeps the side where dot(normal, point) <= offset.
struct HalfPlane {
    glm::vec2 normal{1.0f, 0.0f};
    float offset = 0.0f;
};

// Fills shapes given in canvas units through SDL_RenderGeometry. Every edge gets a feathered ring (one
// output pixel wide, two in software) whose alpha falls to zero, so shapes stay smooth without
// multisampling. Angles are degrees, clockwise on the screen (the canvas is y down), measured from the
// top where a start is named.
//
// The software renderer (headless runs) pays per pixel and per triangle and keeps no vertex fraction, so
// there every vertex sits on a whole pixel, interiors are cut into rows of SDL_RenderFillRect and thin
// side triangles sharing their corners with the feather, and opaque parts are written without
// blending. Accelerated renderers get one batch of triangles per flush.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Starts a frame: reads the output scale, sets the blend mode and clears the whole target.
    void Clear(engine::Color color);

    void FillRect(engine::Rect rect, engine::Color color);
    void FillRoundedRect(engine::Rect rect, float radius, engine::Color color);
    // A rounded rectangle turned about `pivot`; radius 0 gives a plain turned rectangle.
    void FillRotatedRoundedRect(engine::Rect rect, float radius, glm::vec2 pivot, float rotationDegrees,
                                engine::Color color);
    void FillCircle(glm::vec2 center, float radius, engine::Color color);
    void FillEllipse(glm::vec2 center, glm::vec2 radii, float rotationDegrees, engine::Color color);
    // An arc band; sweep 360 is a full ring, a thickness of the whole radius is a pie.
    void FillRing(glm::vec2 center, float outerRadius, float thickness, float startDegrees, float sweepDegrees,
                  engine::Color color);
    void FillPolygon(std::span<const glm::vec2> convexPoints, engine::Color color);
    void FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, engine::Color color);
    // A cone of light over `rect`: `topWidth` across its top edge, the rect's width at its bottom, `top`
    // at the top fading to `bottom` at the bottom, and to nothing over the outer `edge` share of its
    // half width on each side. One gradient, so it shows no steps.
    void FillBeam(engine::Rect rect, float topWidth, float edge, engine::Color top, engine::Color bottom);
    // A contour that need not be convex but whose every edge is seen from `center` (a tapering tail, a
    // wing's scalloped membrane): one shape, so no seam shows inside it.
    void FillStarShaped(std::span<const glm::vec2> points, glm::vec2 center, engine::Color color);
    // A five-pointed star with its first point `rotationDegrees` clockwise from straight up.
    void FillStar(glm::vec2 center, float outerRadius, float innerRadius, float rotationDegrees, engine::Color color);
    // `rect` filled except a hole: the ellipse inscribed in `hole`, or a rounded rectangle of
    // cornerRadius. Over `softness` outside the hole's edge the colour fades in from nothing (at least
    // one feather, so the edge stays smooth); the panel's own edges are hard. The hole may lie partly or
    // wholly outside the panel; an empty hole leaves the panel whole.
    void FillRectWithHole(engine::Rect rect, engine::Rect hole, bool ellipse, float cornerRadius, float softness,
                          engine::Color color);

    void SetClip(const engine::Rect* rect);  // null clears
    // Everything filled until ClearMask keeps only what lies inside all the planes (at most two): fills
    // of a part of a shape. Cut edges are left hard.
    void SetMask(std::span<const HalfPlane> planes);
    // The wedge from startDegrees clockwise over sweepDegrees (at most 180) around center.
    void SetWedgeMask(glm::vec2 center, float startDegrees, float sweepDegrees);
    void ClearMask();

    // Geometry queued since the last Flush is drawn in one SDL_RenderGeometry call where possible.
    void Flush();
    // The queued geometry, for a cache that compares it with an earlier frame's and draws part of it
    // elsewhere; the vertices are in the blend mode of BatchMode().
    std::span<const SDL_Vertex> Pending() const { return vertices_; }
    SDL_BlendMode BatchMode() const { return batchMode_; }
    // Forgets the first `count` queued vertices (whole triangles): a cache has drawn them.
    void DropPending(int count);

    // Output pixels per canvas unit, as of construction or the last Clear.
    float PixelScale() const { return pixelScale_; }
    bool IsSoftware() const { return software_; }

    // Hands every draw to `composer` instead of the renderer (null: draw again). Not in software, whose
    // batches go by index.
    void RecordInto(FrameComposer* composer) { recorder_ = software_ ? nullptr : composer; }
    bool IsRecording() const { return recorder_ != nullptr; }
    FrameComposer* Recorder() const { return recorder_; }

private:
    struct MaskedVertex {
        glm::vec2 position;
        SDL_Color color;
    };

    // A convex contour, or one seen whole from `fanCenter` (a star) when that is given.
    void FillContour(std::span<const glm::vec2> points, engine::Color color, const glm::vec2* fanCenter);
    void ComputeOffsetContours(std::span<const glm::vec2> points, float inset, float outset);
    void FillContourSmooth(SDL_Color color, const glm::vec2* fanCenter);
    void FillContourSnapped(SDL_Color color, const glm::vec2* fanCenter);
    void RefineAtPixelRows(std::span<const glm::vec2> inner, std::span<const glm::vec2> outer);
    void FillFan(std::span<const glm::vec2> points, SDL_Color color, const glm::vec2* center);
    void FillRows(std::span<const glm::vec2> points, SDL_Color color);
    void FillSolidRect(float x0, float y0, float x1, float y1, SDL_Color color);
    void EmitTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, SDL_Color ca, SDL_Color cb, SDL_Color cc, bool blend);
    void EmitQuad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, SDL_Color ca, SDL_Color cb, SDL_Color cc,
                  SDL_Color cd, bool blend);
    // A triangle cut by up to five half-planes keeps at most eight corners.
    static constexpr int kClippedCorners = 8;
    // Cuts a triangle by the half-planes (keeping dot(normal, p) <= offset) into a convex polygon, corners
    // in order; returns their count, under 3 when nothing is left. With `sameEnd` each edge is cut from
    // the same end whichever way it runs, so two triangles sharing it are cut at the same point.
    static int ClipTriangle(const MaskedVertex (&triangle)[3], std::span<const HalfPlane> planes, bool sameEnd,
                            MaskedVertex (&polygon)[kClippedCorners]);
    void EmitMaskedTriangle(const MaskedVertex (&triangle)[3], bool blend);
    void EmitTriangleInRect(const MaskedVertex (&triangle)[3], const engine::Rect& bounds, bool blend);
    void FillPanelPart(float x0, float y0, float x1, float y1, SDL_Color color);
    // Fills inner_ with the hole's edge and outer_ with the same points pushed out by softness, as four
    // clockwise quarters from the top; returns the points of one quarter.
    int BuildHoleRings(engine::Rect hole, bool ellipse, float cornerRadius, float softness);
    void PushTriangle(const MaskedVertex& a, const MaskedVertex& b, const MaskedVertex& c, bool blend);
    void UseBatchMode(SDL_BlendMode mode);
    void BuildEllipse(glm::vec2 center, glm::vec2 radii, float rotationDegrees);
    void BuildRoundedRect(engine::Rect rect, float radius);
    void FollowOutputScale();
    int SegmentsForRadius(float radius) const;
    // The software rasteriser drops the fraction of every vertex: there, geometry is put on whole
    // pixels first and edge alpha is worked out from the true edge at the snapped points.
    glm::vec2 Snap(glm::vec2 point) const;
    float Coverage(float distanceOutside) const;
    bool IsOnPixel(float value) const;

    SDL_Renderer* renderer_;
    FrameComposer* recorder_ = nullptr;
    bool software_ = false;
    float pixelScale_ = 1.0f;
    float feather_ = 1.0f;
    SDL_BlendMode batchMode_ = SDL_BLENDMODE_BLEND;

    HalfPlane mask_[2]{};
    int maskCount_ = 0;
    // Set by an empty clip rectangle, which SDL would read as no clipping at all.
    bool clippedAway_ = false;

    // Scratch, reused every call so a steady frame allocates nothing.
    std::vector<SDL_Vertex> vertices_;
    // 0, 1, 2, ...: software batches are drawn through indices (see Flush).
    std::vector<int> indices_;
    std::vector<glm::vec2> contour_;
    std::vector<glm::vec2> cleaned_;
    std::vector<glm::vec2> normals_;
    std::vector<glm::vec2> inner_;
    std::vector<glm::vec2> outer_;
    std::vector<glm::vec2> refinedInner_;
    std::vector<glm::vec2> refinedOuter_;
    std::vector<int> refinedEdge_;
    std::vector<float> rows_;
    struct ChainRow {
        float y;
        float xEnter;
        float xLeave;
    };
    std::vector<ChainRow> chains_[2];
};

}  // namespace tarvokan::app
