/*
 * Fills the in-world health canvas with a health-bar overlay and registers two item pools with the
 * scene, each through a factory that builds one hidden item per call. A level popup lives wholly
 * on the canvas, as a panel of stat rows. An experience popup is split: its anchors are world
 * objects, while its text sits on the canvas and is reached through a pointer. Factories can run
 * again when a pool grows, so they keep what they need in their captures and add every popup they
 * make to the scene's lists.
 */
#include "scene/PopupBuilder.h"
#include "ui/Shapes.h"

#include <memory>
#include <string>

#include "battles/UIHealthBars.h"
#include "dinosaurs/LevelUpPopup.h"
#include "dinosaurs/XPPopup.h"
#include "scene/LayoutKinds.h"
#include "scene/Palette.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

using engine::Color;
using engine::Shape;
using glm::vec2;

// Enough for a burst of level-ups across a full roster; the pools grow past it if ever needed.
constexpr int kLevelPopupPreload = 10;
constexpr int kXPPopupPreload = 12;
// World units over a dinosaur's feet where its experience text starts.
constexpr float kXPStartHeight = 1.6f;

struct StatRowLook {
    const char* name;
    Shape shape;
    Color color;
    float rotation;
};

// A row's position here is also its index in the popup's slots, textMeshes and icons, so
// reordering this table changes which stat each of them shows.
const StatRowLook kStatRows[LevelUpPopup::kRowCount] = {
    {"health", Shape::Circle, palette::kHealth, 0.0f},
    {"attack", Shape::Star, palette::kAttack, 0.0f},
    // A small turned square: the crystal of the special gym.
    {"special", Shape::RoundedRectangle, palette::kSpecial, 45.0f},
    {"income", shapes::kCoin, palette::kIncome, 0.0f},
};

void BuildHealthBarOverlay(Scene& scene, engine::Canvas& layer) {
    UIHealthBars& overlay = layer.AddComponent<UIHealthBars>(scene);
    scene.healthBars = &overlay;
    overlay.healthCanvas = &layer;
    overlay.Width = 104;
    overlay.Height = 20;
    overlay.Border = 4;
    overlay.Background = palette::kOutline;
}

// The factory may run long after this function returns: it holds its own copy of the builder, but
// the scene by reference, so the scene must outlive the pool.
void BuildLevelPopupPool(Scene& scene, UiBuilder& ui, engine::Canvas& layer) {
    // Held through a shared pointer so that copies of the factory go on counting together and no
    // two popups get the same path.
    auto counter = std::make_shared<int>(0);
    scene.pool.RegisterItem(
        "LevelPopup", layer, kLevelPopupPreload,
        [&scene, ui, counter](engine::SceneObject& storage) mutable -> engine::SceneObject& {
            // The cast is unchecked: this pool's storage has to be a Widget, as the canvas
            // registered here is.
            auto& parent = static_cast<engine::Widget&>(storage);
            const std::string path = "InWorldHealthCanvas.LevelPopup" + std::to_string((*counter)++);
            engine::Image& panel = ui.AddGroup(parent, path, vec2(0.0f), vec2(240.0f, 60.0f));
            panel.layout.popupKind = layout_kind::kStatPopup;
            LevelUpPopup& popup = panel.AddComponent<LevelUpPopup>(scene);
            scene.levelPopups.push_back(&popup);
            for (int row = 0; row < LevelUpPopup::kRowCount; ++row) {
                const StatRowLook& look = kStatRows[row];
                const std::string rowPath = path + ".slots" + std::to_string(row);
                engine::Image& slot = ui.AddGroup(panel, rowPath, vec2(0.0f), vec2(240.0f, 56.0f));
                engine::Image& icon =
                    ui.AddImage(slot, rowPath + ".icon", vec2(-62.0f, 0.0f), vec2(42.0f), look.shape, look.color);
                icon.SetBlocksPointer(false);
                // Only the special row takes this branch. Turned by 45 degrees, a 32 unit square
                // measures about 45 across its corners, or about 40 once they are rounded, close
                // to the 42 of the other icons.
                if (look.shape == Shape::RoundedRectangle) {
                    icon.size = vec2(32.0f);
                    icon.cornerRadius = 6.0f;
                }
                icon.localEulerAngles.z = look.rotation;
                engine::Text& value = ui.AddText(slot, rowPath + ".textMesh", vec2(-32.0f, 0.0f), vec2(200.0f, 56.0f),
                                                 48.0f, engine::TextAlign::Left);
                // With the pivot on the left edge the text starts at x = -32 whatever its length,
                // 9 units past the icon, whose right edge is at -62 + 21 = -41.
                value.pivot = vec2(0.0f, 0.5f);
                value.color = palette::StatText(look.color);
                value.outlineWidth = 4.0f;
                value.text.reserve(32);
                popup.slots[static_cast<std::size_t>(row)] = &slot;
                popup.textMeshes[static_cast<std::size_t>(row)] = &value;
                popup.icons[static_cast<std::size_t>(row)] = &icon;
                slot.SetActive(false);
            }
            panel.SetActive(false);
            return panel;
        });
}

void BuildXPPopupPool(Scene& scene, UiBuilder& ui, engine::Canvas& layer) {
    engine::SceneObject& holders = scene.world->AddChild<engine::SceneObject>("InWorldPopups");
    auto counter = std::make_shared<int>(0);
    engine::Canvas* text_layer = &layer;
    scene.pool.RegisterItem(
        "XPPopup", holders, kXPPopupPreload,
        [&scene, ui, counter, text_layer](engine::SceneObject& storage) mutable -> engine::SceneObject& {
            const int index = (*counter)++;
            engine::SceneObject& item = storage.AddChild<engine::SceneObject>("XPPopup" + std::to_string(index));
            engine::SceneObject& start = item.AddChild<engine::SceneObject>("startPoint");
            start.localPosition = glm::vec3(0.0f, kXPStartHeight, 0.0f);
            // The text anchor hangs under the side anchor, so a sideways shift of the one carries
            // the other along, while the start point stays put.
            engine::SceneObject& side = item.AddChild<engine::SceneObject>("sideAnchor");
            engine::SceneObject& rising = side.AddChild<engine::SceneObject>("textAnchor");

            const std::string path = "InWorldHealthCanvas.XPPopup" + std::to_string(index);
            engine::Text& text = ui.AddText(*text_layer, path, vec2(0.0f), vec2(320.0f, 64.0f), 40.0f);
            text.outlineWidth = 4.0f;
            text.layout.popupKind = layout_kind::kXpPopup;
            text.text.reserve(32);
            text.color = palette::kText.WithAlpha(0.0f);
            // The text is no child of the item, so hiding the item would not hide it; it needs its
            // own switch.
            text.SetActive(false);

            XPPopup& popup = item.AddComponent<XPPopup>(scene);
            scene.xpPopups.push_back(&popup);
            popup.startPoint = &start;
            popup.sideAnchor = &side;
            popup.textAnchor = &rising;
            popup.damageTMP = &text;
            popup.xpColor = palette::kText;
            popup.levelUpColor = palette::kIncome;
            item.SetActive(false);
            return item;
        });
}

}  // namespace

// Needs the scene's world as well as the canvas, since the experience popups' holder node is added
// there.
void BuildPopups(Scene& scene, UiBuilder& ui) {
    engine::Canvas& layer = *scene.uiManager->InWorldHealthCanvas;
    BuildHealthBarOverlay(scene, layer);
    BuildLevelPopupPool(scene, ui, layer);
    BuildXPPopupPool(scene, ui, layer);
}

}  // namespace tarvokan
