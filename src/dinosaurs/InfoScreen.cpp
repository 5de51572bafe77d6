/*
 * Fills a details panel from one dinosaur and shows it, then hides it again when its cancel button
 * is pressed. Opening copies the dinosaur's current values into the widgets, and closing drops the
 * pointer to it and tells the tutorial. The button is listened to only while the component is
 * enabled.
 */
#include "dinosaurs/InfoScreen.h"

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoInfo.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/Dinosaur.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShortScale.h"
#include "ui/TextWriters.h"

namespace tarvokan {

InfoScreen::InfoScreen(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void InfoScreen::OnEnable() {
    // The callback captures this, so the subscription lasts from enable to disable. A button
    // assigned after enabling is not picked up until the next enable.
    if (cancelButton != nullptr)
        cancelSubscription_ = cancelButton->onClick.Subscribe([this] { OnCancelButtonPressed(); });
}

void InfoScreen::OnDisable() { cancelSubscription_.Reset(); }

// The image, text and content widgets must be assigned before the call, as they are used
// unchecked.
void InfoScreen::SetUpInfoScreen(Dinosaur& passedDinosaur) {
    activeDinosaur = &passedDinosaur;
    const DinoInfo& info = passedDinosaur.dinoInfo;
    DinoSelectUI::ShowPortrait(*dinoImage, info);
    dinoName->SetText(info.dinoName);
    WriteLevelText(currentLevelTMP->text, passedDinosaur.currentLevel);

    const StatScaling& scaling = passedDinosaur.currentStatScaling;
    WriteScaling(*healthScalingTMP, scaling.healthScaling);
    WriteScaling(*attackScalingTMP, scaling.attackScaling);
    WriteScaling(*specialScalingTMP, scaling.specialScaling);
    WriteScaling(*incomeScalingTMP, scaling.incomeScaling);

    const StatGroup& stats = passedDinosaur.currentStats;
    ShortScale::WriteDouble(healthValueTMP->text, stats.healthStat, 1, 1000.0, true);
    ShortScale::WriteDouble(attackValueTMP->text, stats.attackStat, 1, 1000.0, true);
    ShortScale::WriteDouble(specialValueTMP->text, stats.specialStat, 1, 1000.0, true);
    ShortScale::WriteDouble(incomeValueTMP->text, stats.incomeStat, 1, 1000.0, true);

    // With no moods there is nothing to pick from, and the line keeps its earlier text.
    if (!moods.empty()) {
        const int pick = scene_.random.RangeInt(0, static_cast<int>(moods.size()));
        currentMoodTMP->SetText(moods[static_cast<std::size_t>(pick)]);
    }
    infoContent->SetActive(true);
}

void InfoScreen::OnCancelButtonPressed() {
    scene_.audio.PlaySound("MiscUI", "PopupClose", 1.0f);
    activeDinosaur = nullptr;
    infoContent->SetActive(false);
    scene_.gameplayManager->Vibrate(0);
    scene_.tutorialManager->MenuScreenClosed();
}

void InfoScreen::WriteScaling(engine::Text& text, float factor) {
    // A factor of 1.5 goes to the writer as 150. The sign must follow the number, so it is added
    // afterwards.
    ShortScale::WriteFloat(text.text, factor * 100.0f, 1, 1000.0f, true);
    text.text.push_back('%');
}

}  // namespace tarvokan
