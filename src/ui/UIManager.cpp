/*
 * Switches groups of canvases, writes amounts into text elements and spawns a click effect where
 * mouse button 0 is released. The tweened refresh goes through the plain one at each step, so a
 * counting number and a still one share one format. The canvas pointers start null and must be set
 * before a toggle uses them.
 */
#include "ui/UIManager.h"

#include "core/Scene.h"
#include "ui/NumberFormat.h"
#include "ui/ShortScale.h"

namespace tarvokan {

UIManager::UIManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void UIManager::ToggleGymCanvases(bool isEnabled, bool ignoreDinoCanvas) {
    InWorldHealthCanvas->enabled = isEnabled;
    headerCanvas->enabled = isEnabled;
    expCanvas->enabled = isEnabled;
    gymCanvas->enabled = isEnabled;
    // When skipped, this canvas keeps its present state; it is not turned off.
    if (!ignoreDinoCanvas) dinoCanvas->enabled = isEnabled;
}

void UIManager::SpawnClickParticle(glm::vec3 target) {
    scene_.pool.Spawn("Clicker", target, glm::vec3(0.0f), miscCanvas);
}

void UIManager::RefreshTextNoTween(engine::Text& textElement, double newValue, std::string_view addOnText) {
    ShortScale::WriteDouble(textElement.text, newValue, 1, 1000.0, true);
    textElement.text.append(addOnText);
}

void UIManager::RefreshTextWithTween(engine::Text& textElement, double newValue, double originalValue,
                                     float timeToTween, std::string_view addOnText) {
    // The tween keeps its own copy of the add-on text, which costs an allocation per call; the battle's
    // health bars, which count on every hit, run their own value tween instead.
    engine::Text* element = &textElement;
    // The lambda runs after this call has returned, when the caller's view may be gone, so it owns
    // the suffix; the element is held by pointer and must outlive the tween.
    const engine::TweenHandle tween = scene_.tweens.Value(
        &textElement, originalValue, newValue, timeToTween,
        [element, suffix = std::string(addOnText)](double current) { RefreshTextNoTween(*element, current, suffix); });
    (void)tween;
}

std::string UIManager::FormatNumberFloat(float value) { return NumberFormat::FormatNumberFloat(value); }

std::string UIManager::FormatNumberInt(int number) { return NumberFormat::FormatNumberInt(number); }

void UIManager::Update() {
    if (scene_.input.GetMouseButtonUp(0)) {
        const glm::vec2 position = scene_.input.MousePosition();
        SpawnClickParticle(glm::vec3(position.x, position.y, 0.0f));
    }
}

}  // namespace tarvokan
