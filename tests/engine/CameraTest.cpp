/*
 * Checks that the camera's two mappings, world to screen and screen to ray, are inverses of each
 * other and follow each change to the camera. Expected values come from hand-worked angles, from a
 * second camera built fresh in the same state, or from sending a point through both mappings.
 * Screen positions are in viewport pixels with y growing downwards, and the view looks along +z
 * when all angles are zero. Several tests meet a ray with the floor at y = 0, as picking a drawn
 * floor point needs.
 */
#include "engine/Camera.h"

#include <gtest/gtest.h>

namespace tarvokan::engine {
namespace {

// Compares each axis on its own, so a failure names the component that is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], expected[axis], tolerance) << "axis " << axis;
}

struct CameraSetup {
    const char* name;
    bool orthographic;
    glm::vec3 position;
    glm::vec3 euler;
    float fieldOfView;
    glm::vec2 viewport;
};

constexpr CameraSetup kSetups[] = {
    {"perspective at the origin", false, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 60.0f, {1080.0f, 1920.0f}},
    {"pitched, turned and moved", false, {1.0f, 5.0f, -10.0f}, {30.0f, 45.0f, 0.0f}, 40.0f, {1080.0f, 1920.0f}},
    {"rolled, landscape", false, {-3.0f, 2.0f, 7.0f}, {-10.0f, 200.0f, 25.0f}, 75.0f, {1920.0f, 1080.0f}},
    {"orthographic", true, {2.0f, 8.0f, -4.0f}, {50.0f, -30.0f, 0.0f}, 60.0f, {1080.0f, 1920.0f}},
};

TEST(CameraTest, ScreenPointsSurviveARoundTripThroughTheWorld) {
    // The points fit a 1080 by 1920 viewport. In the landscape setup some lie outside the view,
    // for instance y = 1920 on a height of 1080, so the mapping must also hold beyond the edges.
    const glm::vec2 points[] = {{0.0f, 0.0f}, {540.0f, 960.0f}, {1080.0f, 1920.0f}, {100.0f, 1700.0f}, {900.0f, 30.0f}};
    for (const CameraSetup& setup : kSetups) {
        SCOPED_TRACE(setup.name);
        ObjectRegistry registry;
        SceneObject object(registry, "camera");
        object.localPosition = setup.position;
        object.localEulerAngles = setup.euler;
        Camera camera(object);
        camera.orthographic = setup.orthographic;
        camera.fieldOfView = setup.fieldOfView;
        camera.viewportSize = setup.viewport;
        for (const glm::vec2& point : points) {
            const Ray ray = camera.ScreenPointToRay(point);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // Depth 0 is valid even in perspective because rays start on the near plane; from the
            // camera's own position the projection would divide by zero.
            for (const float depth : {0.0f, 1.0f, 25.0f}) {
                const glm::vec2 back = camera.WorldToScreen(ray.origin + ray.direction * depth);
                EXPECT_NEAR(back.x, point.x, 0.05f) << point.x << "," << point.y << " at " << depth;
                EXPECT_NEAR(back.y, point.y, 0.05f) << point.x << "," << point.y << " at " << depth;
            }
        }
    }
}

// The view is kept between queries: one camera moved, turned, zoomed, shaken and shaken back must
// project exactly as a camera built fresh in each state, and its rays must agree with its drawing.
TEST(CameraTest, AKeptViewFollowsEveryChangeOfTheCamera) {
    ObjectRegistry registry;
    SceneObject holder(registry, "holder");
    // The camera sits on a child, so panning the holder moves the view without touching the
    // camera's own object. A kept view that watched only local values would go stale in that step.
    SceneObject& object = holder.AddChild<SceneObject>("camera");
    object.localPosition = {0.0f, 12.0f, -14.0f};
    object.localEulerAngles = {40.0f, 0.0f, 0.0f};
    Camera camera(object);
    struct Step {
        const char* name;
        void (*change)(SceneObject& holder, SceneObject& object, Camera& camera);
    };
    // The changes add up, because each step works on the same camera: by the time it is resized it
    // is also panned, pitched to 55 and zoomed to 35.
    const Step steps[] = {
        {"still", [](SceneObject&, SceneObject&, Camera&) {}},
        {"rig panned", [](SceneObject& h, SceneObject&, Camera&) { h.localPosition.x += 1.5f; }},
        {"pitched", [](SceneObject&, SceneObject& o, Camera&) { o.localEulerAngles.x = 55.0f; }},
        {"zoomed", [](SceneObject&, SceneObject&, Camera& c) { c.fieldOfView = 35.0f; }},
        {"shaken", [](SceneObject&, SceneObject&, Camera& c) {
             c.shakePositionOffset = {0.1f, -0.2f, 0.0f};
             c.shakeRotationOffset = {1.0f, -1.5f, 0.5f};
         }},
        {"shake over", [](SceneObject&, SceneObject&, Camera& c) {
             c.shakePositionOffset = glm::vec3{0.0f};
             c.shakeRotationOffset = glm::vec3{0.0f};
         }},
        {"resized", [](SceneObject&, SceneObject&, Camera& c) { c.viewportSize = {720.0f, 1280.0f}; }},
    };
    const glm::vec3 floorPoint{1.0f, 0.0f, 2.0f};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(holder, object, camera);
        SceneObject freshObject(registry, "fresh");
        // The fresh object has no parent, so it takes the world position. The local angles can be
        // copied as they are because the holder is never rotated.
        freshObject.localPosition = object.WorldPosition();
        freshObject.localEulerAngles = object.localEulerAngles;
        Camera fresh(freshObject);
        fresh.fieldOfView = camera.fieldOfView;
        fresh.viewportSize = camera.viewportSize;
        fresh.shakePositionOffset = camera.shakePositionOffset;
        fresh.shakeRotationOffset = camera.shakeRotationOffset;
        const glm::vec2 drawn = camera.WorldToScreen(floorPoint);
        // Exact equality is meant: the kept view must come from the same calculation as a new one,
        // not from small updates that drift.
        EXPECT_EQ(drawn, fresh.WorldToScreen(floorPoint));
        EXPECT_EQ(camera.Forward(), fresh.Forward());
        const Ray ray = camera.ScreenPointToRay(drawn);
        // Solves origin.y + t * direction.y = 0 for the floor: from height 12 with direction.y =
        // -0.6, t is 20. The ray must not be level, which holds here since the camera looks down
        // at the point.
        ExpectNear(ray.origin + ray.direction * (-ray.origin.y / ray.direction.y), floorPoint, 1e-3f);
    }
}

TEST(CameraTest, EulerAnglesApplyZThenXThenY) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
        glm::vec3 up;
    };
    // The sine of 30 degrees, with its cosine below.
    const float half = 0.5f;
    const float root3 = 0.8660254f;
    // For {30, 90, 0}, pitching takes forward from (0, 0, 1) to (0, -0.5, 0.866), and the turn
    // then carries z over to x, giving (0.866, -0.5, 0). Up goes from (0, 0.866, 0.5) to (0.5,
    // 0.866, 0) in the same way.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
        // Pitching by +30 looks down.
        {{30.0f, 0.0f, 0.0f}, {0.0f, -half, root3}, {0.0f, root3, half}},
        // Turning by +90 looks along +x.
        {{0.0f, 90.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        // Pitch first, then turn: still looking down after the turn (the other order would look level).
        {{30.0f, 90.0f, 0.0f}, {root3, -half, 0.0f}, {half, root3, 0.0f}},
        // Roll first: it tilts up but leaves forward alone.
        {{0.0f, 0.0f, 90.0f}, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}},
        {{90.0f, 0.0f, 90.0f}, {0.0f, -1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
    };
    ObjectRegistry registry;
    SceneObject object(registry, "camera");
    Camera camera(object);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        // One camera serves all cases, so each also checks that a change of angles alone refreshes
        // the view.
        object.localEulerAngles = c.euler;
        ExpectNear(camera.Forward(), c.forward);
        ExpectNear(camera.Up(), c.up);
    }
}

TEST(CameraTest, WorldToScreenPutsTheViewOnThePortraitCanvas) {
    ObjectRegistry registry;
    SceneObject object(registry, "camera");
    // Ten units back along the view axis, so points at z = 0 lie at depth 10. The view angle and
    // viewport are left at their defaults, and the expected pixels depend on those being 60
    // degrees and 1080 by 1920.
    object.localPosition = {0.0f, 0.0f, -10.0f};
    Camera camera(object);
    const glm::vec2 center = camera.WorldToScreen({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(center.x, 540.0f, 1e-3f);
    EXPECT_NEAR(center.y, 960.0f, 1e-3f);
    // Up in the world is up on the canvas (smaller y); right is right.
    EXPECT_LT(camera.WorldToScreen({0.0f, 1.0f, 0.0f}).y, 960.0f);
    EXPECT_GT(camera.WorldToScreen({1.0f, 0.0f, 0.0f}).x, 540.0f);
    // The top edge of a 60 degree view at depth 10 is tan(30) * 10 above the axis.
    EXPECT_NEAR(camera.WorldToScreen({0.0f, 10.0f * 0.57735027f, 0.0f}).y, 0.0f, 1e-2f);
    // The canvas is narrower than tall: the side edge is at aspect times that.
    EXPECT_NEAR(camera.WorldToScreen({-10.0f * 0.57735027f * 1080.0f / 1920.0f, 0.0f, 0.0f}).x, 0.0f, 1e-2f);

    camera.orthographic = true;
    // Half the height of the view in world units: y = -4 falls on the bottom edge, and at z = 30
    // just as at any other depth, since nothing shrinks with distance.
    camera.orthoSize = 4.0f;
    EXPECT_NEAR(camera.WorldToScreen({0.0f, -4.0f, 30.0f}).y, 1920.0f, 1e-2f);
    const Ray ray = camera.ScreenPointToRay({540.0f, 0.0f});
    ExpectNear(ray.origin, {0.0f, 4.0f, -10.0f + camera.nearClip});
    ExpectNear(ray.direction, {0.0f, 0.0f, 1.0f});
}

TEST(CameraTest, PerspectiveRaysStartOnTheNearPlane) {
    ObjectRegistry registry;
    SceneObject object(registry, "camera");
    object.localPosition = {0.0f, 3.0f, 0.0f};
    object.localEulerAngles = {30.0f, 0.0f, 0.0f};
    Camera camera(object);
    camera.nearClip = 0.5f;
    const Ray center = camera.ScreenPointToRay({540.0f, 960.0f});
    ExpectNear(center.direction, camera.Forward());
    ExpectNear(center.origin, glm::vec3{0.0f, 3.0f, 0.0f} + camera.Forward() * 0.5f);
    const Ray corner = camera.ScreenPointToRay({0.0f, 0.0f});
    // Measured along the forward axis, because the near plane is flat: a corner ray starts farther
    // than 0.5 from the camera in a straight line, yet exactly 0.5 in front of it.
    EXPECT_NEAR(glm::dot(corner.origin - object.localPosition, camera.Forward()), 0.5f, 1e-5f);
}

TEST(CameraTest, ShakeOffsetsMoveTheViewAndTheRaysAlike) {
    ObjectRegistry registry;
    SceneObject object(registry, "camera");
    object.localPosition = {0.0f, 12.0f, -14.0f};
    object.localEulerAngles = {40.0f, 0.0f, 0.0f};
    Camera camera(object);
    const glm::vec3 floorPoint{1.0f, 0.0f, 2.0f};
    const glm::vec2 still = camera.WorldToScreen(floorPoint);
    const glm::vec3 stillForward = camera.Forward();

    camera.shakePositionOffset = {0.2f, -0.1f, 0.05f};
    camera.shakeRotationOffset = {1.5f, -2.0f, 1.0f};
    const glm::vec2 shaken = camera.WorldToScreen(floorPoint);
    EXPECT_GT(glm::length(shaken - still), 20.0f) << "a couple of degrees is a visible jolt";
    // The position offset is added along the world axes, not the camera's own, although the camera
    // is pitched by 40 degrees.
    ExpectNear(camera.Position(), object.localPosition + camera.shakePositionOffset);
    // The rotation offset is added to the Euler angles before the rotation is built; applying it
    // as a separate rotation afterwards would give a different view.
    ExpectNear(camera.Forward(),
               RotationFromEuler(object.localEulerAngles + camera.shakeRotationOffset) * glm::vec3{0.0f, 0.0f, 1.0f});
    // A dot product of 0.9999 is an angle of about 0.8 degrees, so forward must have turned by
    // more than that.
    EXPECT_LT(glm::dot(camera.Forward(), stillForward), 0.9999f);
    EXPECT_NEAR(glm::dot(camera.Forward(), camera.Up()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(camera.Forward(), camera.Right()), 0.0f, 1e-5f);
    // A tap where the floor point is drawn still finds it.
    const Ray ray = camera.ScreenPointToRay(shaken);
    const float along = -ray.origin.y / ray.direction.y;
    ExpectNear(ray.origin + ray.direction * along, floorPoint, 1e-3f);

    camera.shakePositionOffset = glm::vec3{0.0f};
    camera.shakeRotationOffset = glm::vec3{0.0f};
    // Holds only if the offsets are applied afresh to the object's pose and never written into it.
    const glm::vec2 back = camera.WorldToScreen(floorPoint);
    EXPECT_EQ(back, still) << "zero offsets leave the view exactly as it was";
}

}  // namespace
}  // namespace tarvokan::engine
