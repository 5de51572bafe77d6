/*
 * Runs one potion button: a press spends a potion through the battle manager, re-reads the stash
 * count and starts a cooldown that the frame update counts down. The count and isAvailable
 * together decide the state, since the countdown runs only while potions remain and the button is
 * not ready.
 */
#include "battles/PotionUI.h"

#include <charconv>

#include "battles/BattleManager.h"
#include "core/Scene.h"
#include "economy/ResourceManager.h"

namespace tarvokan {

PotionUI::PotionUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

// The button must be assigned before this runs, or no click is subscribed until the next enable.
void PotionUI::OnEnable() {
    if (potionButton != nullptr)
        clickSubscription_ = potionButton->onClick.Subscribe([this] { OnPotionButtonPressed(); });
}

void PotionUI::OnDisable() { clickSubscription_.Reset(); }

// With potions left this also ends a running cooldown, because Update returns early once
// isAvailable is true.
void PotionUI::SetupPotionValues() {
    RefreshNumPotions();
    if (numPotions <= 0) {
        NoPotionsAvailable();
    } else {
        SetPotionAvailable();
    }
}

void PotionUI::OnPotionButtonPressed() {
    scene_.battleManager->PotionConsumed(potionType);
    scene_.audio.PlaySound("MiscUI", "Potion", 1.0f);
    // Read after PotionConsumed so the label shows the count that call left. Using up the last
    // potion starts no cooldown.
    RefreshNumPotions();
    if (numPotions <= 0) {
        NoPotionsAvailable();
        return;
    }
    isAvailable = false;
    cooldownTimer = kCooldownSeconds;
    if (potionButton != nullptr) potionButton->interactable = false;
}

void PotionUI::Update(float deltaTime) {
    if (isAvailable || numPotions <= 0) return;
    cooldownTimer -= deltaTime;
    if (cooldownTimer <= 0.0f) {
        SetPotionAvailable();
        return;
    }
    WriteCooldown();
    // With 6 seconds left the fill is 6 / 15 = 0.4.
    if (cooldownImage != nullptr) cooldownImage->fillAmount = cooldownTimer / kCooldownSeconds;
}

// Leaves isAvailable as it is: a count of zero is enough to stop Update from changing these
// widgets.
void PotionUI::NoPotionsAvailable() {
    if (cooldownTMP != nullptr) cooldownTMP->text.clear();
    if (cooldownImage != nullptr) cooldownImage->fillAmount = 1.0f;
    if (potionButton != nullptr) potionButton->interactable = false;
}

void PotionUI::SetPotionAvailable() {
    isAvailable = true;
    if (cooldownTMP != nullptr) cooldownTMP->text.clear();
    if (cooldownImage != nullptr) cooldownImage->fillAmount = 0.0f;
    if (potionButton != nullptr) potionButton->interactable = true;
}

void PotionUI::RefreshNumPotions() {
    // Only the three potion kinds are counted; any other value reads as none.
    switch (potionType) {
        case PotionType::Health:
            numPotions = scene_.resourceManager->numHealthPotions;
            break;
        case PotionType::Energy:
            numPotions = scene_.resourceManager->numEnergyPotions;
            break;
        case PotionType::Damage:
            numPotions = scene_.resourceManager->numDamagePotions;
            break;
        default:
            numPotions = 0;
            break;
    }
    if (numPotionsTMP == nullptr) return;
    char digits[16];
    // Sixteen characters hold any 32-bit int with its sign. No terminator is written, so the
    // length comes from the returned pointer.
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits), numPotions);
    numPotionsTMP->SetText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

void PotionUI::WriteCooldown() {
    if (cooldownTMP == nullptr) return;
    // One fixed decimal, written in place: this runs every frame of a cooldown.
    char digits[32];
    // Rounds to the nearest tenth: 14.96 reads 15.0.
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof(digits), cooldownTimer, std::chars_format::fixed, 1);
    cooldownTMP->SetText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

}  // namespace tarvokan
