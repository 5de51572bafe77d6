#pragma once

#include <array>
#include <string>

#include "dinosaurs/StatGroup.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Dinosaur;
class DinoUI;
struct DinoInfo;

// The two colours an owned entry wears for one rarity.
struct RaritySettings {
    engine::Color backgroundGlowColour{};
    engine::Color backgroundColour{};
};

// The egg's two moods: wobbling while it waits to hatch, still otherwise.
struct EggAnimation {
    engine::Widget* target = nullptr;
    engine::TweenHandle wobble{};
    bool isReady = false;
};

// One entry of the dinosaur menu: the owned face (portrait, level, stats, experience, health and the
// battle, info and prestige buttons) or the not-owned face (the egg and what its unlock still needs).
class DinoSelectUI final : public engine::Component {
public:
    static constexpr int kRarityCount = 4;
    // A portrait holds this many outline images, then as many fill images, one of each per piece drawn
    // (a leg is three, a tail five, a shaded part two).
    static constexpr int kPortraitParts = 40;
    static constexpr float kPortraitOutline = 4.0f;  // canvas units the outline stands out round each piece

    DinoSelectUI(engine::SceneObject& owner, Scene& scene);

    engine::Widget* unlockedGO = nullptr;
    engine::Widget* lockedGO = nullptr;
    engine::Image* dinoImage = nullptr;
    engine::Text* healthStatTMP = nullptr;
    engine::Text* attackStatTMP = nullptr;
    engine::Text* specialStatTMP = nullptr;
    engine::Text* incomeStatTMP = nullptr;
    engine::Button* battleButton = nullptr;
    engine::Button* infoButton = nullptr;
    engine::Button* prestigeButton = nullptr;
    engine::Slider* levelProgressSlider = nullptr;
    engine::Text* levelProgressTMP = nullptr;
    engine::Text* levelTMP = nullptr;
    engine::Widget* currentHealthGO = nullptr;
    engine::Slider* currentHealthSlider = nullptr;
    engine::Text* currentHealthTMP = nullptr;
    Dinosaur* associatedDinosaur = nullptr;
    DinoUI* dinoUI = nullptr;
    engine::Image* backgroundGlow = nullptr;
    engine::Image* background = nullptr;
    engine::Image* fadeGlow1 = nullptr;
    engine::Image* fadeGlow2 = nullptr;
    std::array<RaritySettings, kRarityCount> raritySettings{};
    engine::Widget* playTimeUnlockGO = nullptr;
    engine::Widget* battlesUnlockGO = nullptr;
    engine::Widget* gymLevelUnlockGO = nullptr;
    engine::Widget* unknownUnlockGO = nullptr;
    engine::Text* playTimeRemainingTMP = nullptr;
    engine::Text* battlesRemainingTMP = nullptr;
    engine::Text* gymLevelsRemainingTMP = nullptr;
    engine::Image* eggImage = nullptr;
    engine::Button* hatchButton = nullptr;
    EggAnimation eggAnim{};
    engine::Widget* questionMark = nullptr;
    bool unlockVariablesSetup = false;
    bool eggAvailable = false;
    // The name over the portrait: not a field the dinosaurs write, the entry fills it itself.
    engine::Text* nameTMP = nullptr;

    void SetupDinoSelectUI(Dinosaur& passedDinosaur) { associatedDinosaur = &passedDinosaur; }
    void SetupAssociatedVariables(Dinosaur& passedDinosaur, DinoUI& passedDinoUI);
    void UnlockDinosaur(int dinoLevel);
    void LevelUpDinosaur(int passedLevel, bool isReadyToPrestige);
    void ResetDinosaurLevel(int passedLevel);
    void RefreshDinoSelectUI(const StatGroup& passedStatGroup, double passedCurrentXP, double passedRequiredXP,
                             double passedCurrentHealth);
    void RefreshDinoSelectUI();
    void RefreshTutorialCompleteUI();
    void ToggleInteractionStatus(bool isEnabled);

    void OnHatchButtonPressed();
    void OnInfoButtonPressed();
    void OnBattleButtonPressed();
    void OnPrestigeButtonPressed();

    // "{0:00}h{1:00}m": 90 minutes give 01h30m, 6000 give 100h00m.
    static void FormatPlayTimeString(int passedMinutes, std::string& out);
    // Draws the kind's figure into a portrait built with kPortraitParts outline and fill children.
    static void ShowPortrait(engine::Image& portrait, const DinoInfo& info);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckIncomingPlayTime(int passedMinutesPlayed);
    void HandleUnlockValue();
    void SetupUnlockVariables();
    void SetEggAvailable();
    void TriggerEgg(bool isReady);
    void WriteLevel(int passedLevel);
    void TweenSlider(engine::Slider& slider, float to);
    bool IsTutorialComplete() const;

    Scene& scene_;
    // Set by ToggleInteractionStatus: the tutorial has locked the menu.
    bool isLocked_ = false;
    std::string scratch_;
    engine::Subscription minuteSubscription_;
    engine::Subscription hatchSubscription_;
    engine::Subscription infoSubscription_;
    engine::Subscription battleSubscription_;
    engine::Subscription prestigeSubscription_;
};

}  // namespace tarvokan
