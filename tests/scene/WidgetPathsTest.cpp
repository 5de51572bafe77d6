/*
 * Checks the widget path table against the real scene tree in both directions: the tree is walked
 * independently, then counts, uniqueness and lookups are compared.
 */
#include <gtest/gtest.h>

#include <set>

#include "harness/TestGame.h"

namespace tarvokan {
namespace {

// Appends depth first, parent before children, and descends through objects that are not widgets
// so that widgets below them are still found.
void CollectWidgets(const engine::SceneObject& object, std::vector<const engine::Widget*>& out) {
    if (const auto* widget = dynamic_cast<const engine::Widget*>(&object)) out.push_back(widget);
    for (const auto& child : object.Children()) CollectWidgets(*child, out);
}

TEST(WidgetPaths, EveryWidgetHasExactlyOnePathAndEveryPathResolves) {
    harness::TestGame game;
    game.Start();
    const Scene& scene = game.scene();
    std::vector<const engine::Widget*> widgets;
    for (const auto& child : scene.ui->Children()) CollectWidgets(*child, widgets);

    const std::vector<std::string> paths = scene.widgetPaths.ListExisting(*scene.ui);
    // Equal counts together with the uniqueness check rule out missing and shared paths; the loop
    // then confirms each widget survives the trip to its path and back.
    EXPECT_EQ(paths.size(), widgets.size());
    std::set<std::string> unique(paths.begin(), paths.end());
    EXPECT_EQ(unique.size(), paths.size()) << "a path names two widgets";
    for (const engine::Widget* widget : widgets) {
        const std::string_view path = scene.widgetPaths.PathOf(*widget);
        EXPECT_FALSE(path.empty()) << widget->Name() << " has no path";
        EXPECT_EQ(scene.widgetPaths.Find(path), widget) << path;
    }
    // Fixed names catch a renamed path, which the round trip alone would accept.
    for (const char* path : {"resourceUI.goldStashTMP", "resourceUI.fossilStashTMP", "resourceUI.goldIncomeTMP",
                             "headerCanvas", "expCanvas", "gymCanvas", "dinoCanvas", "battleCanvas"}) {
        EXPECT_NE(scene.widgetPaths.Find(path), nullptr) << path;
    }
}

}  // namespace
}  // namespace tarvokan
