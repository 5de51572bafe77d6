#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class ResourceUI;
class ExperienceUI;
class GymUI;
class GymExplanationUI;
class DinoUI;
class BattleUI;

// The way in to the user interface: the views, the canvases of the three screens and their switches,
// the click effect on every release, and the text helpers for amounts.
class UIManager final : public engine::Component {
public:
    UIManager(engine::SceneObject& owner, Scene& scene);

    engine::Widget* optionsCanvas = nullptr;
    engine::Widget* miscCanvas = nullptr;
    ResourceUI* resourceUI = nullptr;
    ExperienceUI* experienceUI = nullptr;
    DinoUI* dinoUI = nullptr;
    BattleUI* battleUI = nullptr;
    GymExplanationUI* gymExplanationUI = nullptr;
    GymUI* healthGymUI = nullptr;
    GymUI* attackGymUI = nullptr;
    GymUI* specialGymUI = nullptr;
    GymUI* incomeGymUI = nullptr;
    engine::Canvas* InWorldHealthCanvas = nullptr;
    engine::Canvas* headerCanvas = nullptr;
    engine::Canvas* expCanvas = nullptr;
    engine::Canvas* gymCanvas = nullptr;
    engine::Canvas* dinoCanvas = nullptr;
    engine::Canvas* battleCanvas = nullptr;

    void ToggleGymCanvases(bool isEnabled, bool ignoreDinoCanvas);
    void ToggleGymButtons(bool isEnabled) { gymCanvas->enabled = isEnabled; }
    void ToggleBattleCanvas(bool isEnabled) { battleCanvas->enabled = isEnabled; }
    void SpawnClickParticle(glm::vec3 target);
    void OnTestAdButtonPressed() {}

    // Writes the standard amount format of the value, then addOnText.
    static void RefreshTextNoTween(engine::Text& textElement, double newValue, std::string_view addOnText);
    // Counts the shown number from originalValue to newValue over timeToTween seconds.
    void RefreshTextWithTween(engine::Text& textElement, double newValue, double originalValue, float timeToTween,
                              std::string_view addOnText);
    static std::string FormatNumberFloat(float value);
    static std::string FormatNumberInt(int number);

    // The click effect.
    void Update();

private:
    Scene& scene_;
};

}  // namespace tarvokan
