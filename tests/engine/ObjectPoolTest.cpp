/*
 * Exercises an object pool through a small scene: a storage object where items are built, a canvas
 * they are spawned under, and a registry that starts enable callbacks. Each popup is an item with
 * a label child, and components on both count what they are told, so the tests can check
 * notifications as well as counts and parents. The pool builds items through a callback that bumps
 * a counter, which shows whether a spawn reused an item or made a new one. An item counts as free
 * once it is inactive, and the last test checks that cycling free items allocates nothing.
 */
#include "engine/ObjectPool.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

namespace tarvokan::engine {
namespace {

// Counts what the pool and the scene tell a pooled component.
class Recorder final : public Component, public PoolListener {
public:
    explicit Recorder(SceneObject& owner) : Component(owner) {}
    void OnSpawned() override {
        ++spawned;
        // Samples the whole hierarchy at the moment of the call, which lets a test prove that the
        // item was already active when it was told. Each call overwrites the flag, so it describes
        // the latest spawn, while the counter adds up over reuses.
        spawnedWhileActive = Owner().ActiveInHierarchy();
    }
    void OnDespawned() override {
        ++despawned;
        despawnedWhileActive = Owner().ActiveInHierarchy();
    }

    int spawned = 0;
    int despawned = 0;
    int enabled = 0;
    int disabled = 0;
    bool spawnedWhileActive = false;
    bool despawnedWhileActive = false;
    // Captured inside the enable callback, because reading the position after the spawn could not
    // show whether it was set before or after enabling.
    glm::vec3 positionAtEnable{0.0f};

protected:
    void OnEnable() override {
        ++enabled;
        positionAtEnable = Owner().WorldPosition();
    }
    void OnDisable() override { ++disabled; }
};

// Not a pool listener: the pool must pass it by.
class Plain final : public Component {
public:
    explicit Plain(SceneObject& owner) : Component(owner) {}
};

class ObjectPoolTest : public ::testing::Test {
protected:
    // A popup with a recorder on itself and on its label.
    SceneObject& BuildPopup(SceneObject& parent) {
        SceneObject& item = parent.AddChild<SceneObject>("Popup");
        SceneObject& label = item.AddChild<SceneObject>("Label");
        components.push_back(std::make_unique<Recorder>(item));
        components.push_back(std::make_unique<Plain>(label));
        // The recorder must be the last component on the label, since RecorderOn takes the last
        // one. The plain component goes in ahead of it, so the pool also has to get past a
        // component that is no listener to reach this one.
        components.push_back(std::make_unique<Recorder>(label));
        return item;
    }

    void RegisterPopup(int preload) {
        pool.RegisterItem("Popup", storage, preload, [this](SceneObject& parent) -> SceneObject& {
            // Counts preloaded and later builds alike, so an unchanged value after a spawn means
            // that an existing item was handed out.
            ++built;
            return BuildPopup(parent);
        });
    }

    // Requires the object's last component to be a Recorder: the cast result is dereferenced
    // unchecked, and anything else there would give a null pointer.
    static Recorder& RecorderOn(SceneObject& object) { return *dynamic_cast<Recorder*>(object.Components().back()); }
    static Recorder& LabelRecorder(SceneObject& item) { return RecorderOn(*item.FindChild("Label")); }

    ObjectRegistry registry;
    SceneObject root{registry, "root"};
    SceneObject& storage = root.AddChild<SceneObject>("storage");
    SceneObject& canvas = root.AddChild<SceneObject>("canvas");
    ObjectPool pool;
    int built = 0;
    // Destroyed before the objects they sit on.
    std::vector<std::unique_ptr<Component>> components;
};

TEST_F(ObjectPoolTest, PreloadBuildsInactiveItemsUnderTheStorage) {
    RegisterPopup(3);
    EXPECT_EQ(built, 3);
    EXPECT_EQ(pool.TotalCount("Popup"), 3);
    EXPECT_EQ(pool.ActiveCount("Popup"), 0);
    ASSERT_EQ(storage.Children().size(), 3u);
    for (const auto& child : storage.Children()) EXPECT_FALSE(child->ActiveSelf());
    EXPECT_EQ(pool.TotalCount("Unknown"), 0);
}

TEST_F(ObjectPoolTest, SpawnPlacesActivatesAndNotifiesTheItemAndItsChildren) {
    RegisterPopup(1);
    // The preloaded item is inactive here and gets no enable callback yet. The single one expected
    // below therefore comes from the spawn.
    registry.EnableAll();
    canvas.localPosition = {100.0f, 200.0f, 0.0f};
    canvas.localScale = {2.0f, 2.0f, 1.0f};
    // The position is in world space although the item ends up under a moved and scaled canvas.
    // The local x becomes (300 - 100) / 2 = 100 and the local y (400 - 200) / 2 = 100.
    SceneObject* item = pool.Spawn("Popup", {300.0f, 400.0f, 0.0f}, {0.0f, 0.0f, 15.0f}, &canvas);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Parent(), &canvas);
    EXPECT_TRUE(item->ActiveInHierarchy());
    EXPECT_EQ(item->WorldPosition(), glm::vec3(300.0f, 400.0f, 0.0f));
    EXPECT_EQ(item->localPosition, glm::vec3(100.0f, 100.0f, 0.0f));
    EXPECT_EQ(item->localEulerAngles, glm::vec3(0.0f, 0.0f, 15.0f));
    for (Recorder* recorder : {&RecorderOn(*item), &LabelRecorder(*item)}) {
        EXPECT_EQ(recorder->spawned, 1);
        EXPECT_EQ(recorder->enabled, 1);
        EXPECT_TRUE(recorder->spawnedWhileActive);
    }
    // Enable handlers already see where the item was put.
    EXPECT_EQ(RecorderOn(*item).positionAtEnable, glm::vec3(300.0f, 400.0f, 0.0f));
    EXPECT_EQ(pool.ActiveCount("Popup"), 1);
    EXPECT_EQ(pool.Spawn("Nothing", glm::vec3{0.0f}, glm::vec3{0.0f}, nullptr), nullptr);
}

TEST_F(ObjectPoolTest, DespawnedItemsAreReusedBeforeTheRegistryGrows) {
    RegisterPopup(1);
    registry.EnableAll();
    SceneObject* first = pool.Spawn("Popup", glm::vec3{0.0f}, glm::vec3{0.0f}, &canvas);
    pool.Despawn(*first);
    EXPECT_FALSE(first->ActiveSelf());
    // It stays where it was spawned.
    EXPECT_EQ(first->Parent(), &canvas);
    EXPECT_EQ(RecorderOn(*first).despawned, 1);
    // The despawn notice has to arrive before the item is switched off, so that listeners still
    // see an active object.
    EXPECT_TRUE(RecorderOn(*first).despawnedWhileActive);
    EXPECT_EQ(RecorderOn(*first).disabled, 1);
    // Despawning twice does nothing more.
    pool.Despawn(*first);
    EXPECT_EQ(RecorderOn(*first).despawned, 1);

    // A null parent leaves a reused item where it is, so it remains under the canvas instead of
    // going back to the storage.
    SceneObject* again = pool.Spawn("Popup", {5.0f, 0.0f, 0.0f}, glm::vec3{0.0f}, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Parent(), &canvas);
    EXPECT_EQ(RecorderOn(*again).spawned, 2);
    EXPECT_EQ(RecorderOn(*again).enabled, 2);
    EXPECT_EQ(built, 1);
}

TEST_F(ObjectPoolTest, GrowsWhenAllItemsAreOutAndEnablesTheNewOnesAfterTheStart) {
    RegisterPopup(1);
    registry.EnableAll();
    SceneObject* first = pool.Spawn("Popup", glm::vec3{0.0f}, glm::vec3{0.0f}, &canvas);
    SceneObject* second = pool.Spawn("Popup", {1.0f, 2.0f, 3.0f}, glm::vec3{0.0f}, &canvas);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(pool.TotalCount("Popup"), 2);
    EXPECT_EQ(pool.ActiveCount("Popup"), 2);
    // Built after the start, its components still get their enable callback, exactly once.
    for (Recorder* recorder : {&RecorderOn(*second), &LabelRecorder(*second)}) {
        EXPECT_EQ(recorder->enabled, 1);
        EXPECT_EQ(recorder->spawned, 1);
    }
    EXPECT_EQ(RecorderOn(*second).positionAtEnable, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(ObjectPoolTest, AnItemDeactivatedDirectlyIsFreeAgain) {
    RegisterPopup(1);
    SceneObject* item = pool.Spawn("Popup", glm::vec3{0.0f}, glm::vec3{0.0f}, nullptr);
    // Bypasses Despawn on purpose. The pool has to judge by the item's active state, not by its
    // own record of what was handed out.
    item->SetActive(false);
    EXPECT_EQ(pool.ActiveCount("Popup"), 0);
    EXPECT_EQ(pool.Spawn("Popup", glm::vec3{0.0f}, glm::vec3{0.0f}, nullptr), item);
    EXPECT_EQ(built, 1);
}

TEST_F(ObjectPoolTest, AnItemDestroyedWithItsParentDropsOutOfThePool) {
    RegisterPopup(1);
    SceneObject& doomed = root.AddChild<SceneObject>("egg scene");
    SceneObject* item = pool.Spawn("Popup", glm::vec3{0.0f}, glm::vec3{0.0f}, &doomed);
    ASSERT_NE(item, nullptr);
    // Must run before the parent is destroyed, because the components refer to their owners and
    // the test owns them separately. The condition matches the popup itself and its direct
    // children, which covers the label.
    std::erase_if(components, [&](const std::unique_ptr<Component>& c) {
        return &c->Owner() == item || c->Owner().Parent() == item;
    });
    root.DestroyChild(doomed);
    EXPECT_EQ(pool.TotalCount("Popup"), 0);
    // With the only item gone, the pool has to build again. The new item keeps the storage as its
    // parent because no other was given.
    SceneObject* fresh = pool.Spawn("Popup", glm::vec3{0.0f}, glm::vec3{0.0f}, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Parent(), &storage);
    EXPECT_EQ(built, 2);
}

TEST_F(ObjectPoolTest, SpawningAndDespawningFreeItemsDoesNotAllocate) {
    RegisterPopup(4);
    registry.EnableAll();
    SceneObject* items[4];
    // The first round moves the items under the canvas; after that they stay there.
    for (SceneObject*& item : items) item = pool.Spawn("Popup", glm::vec3{0.0f}, glm::vec3{0.0f}, &canvas);
    for (SceneObject* item : items) pool.Despawn(*item);

    // Counting starts after the warm-up round, so the cost of building and reparenting the items
    // is left out.
    const testing::AllocationScope scope;
    for (int round = 0; round < 10; ++round) {
        for (SceneObject*& item : items) item = pool.Spawn("Popup", {1.0f, 2.0f, 0.0f}, glm::vec3{0.0f}, &canvas);
        for (SceneObject* item : items) pool.Despawn(*item);
    }
    EXPECT_EQ(scope.Allocations(), 0);
    EXPECT_EQ(built, 4);
    // One warm-up spawn plus ten rounds makes 11. All four items are out at once in every round,
    // so each is spawned once per round, whatever order the pool picks.
    EXPECT_EQ(RecorderOn(*items[0]).spawned, 11);
}

}  // namespace
}  // namespace tarvokan::engine
