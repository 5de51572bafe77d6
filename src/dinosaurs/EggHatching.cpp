#include "dinosaurs/EggHatching.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/Dinosaur.h"
#include "services/AdManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

constexpr float kShakeDuration = 0.2f;
constexpr float kShakeRandomness = 90.0f;
constexpr float kGlowTweenSeconds = 0.25f;
constexpr float kBurstSeconds = 0.8f;
constexpr float kPanelPopSeconds = 0.2f;

// Crack lines never fade out entirely: at the dimmest glow they still read as cracks.
constexpr float kDimmestGlowAlpha = 0.25f;

// The shake of one tap, by the band its hit points fall in.
struct TapShake {
    float strength;
    int vibrato;
};
constexpr TapShake kWholeShake{5.0f, 15};
constexpr TapShake kCrackShakes[EggHatching::kCrackVisuals] = {{6.5f, 17}, {8.0f, 19}, {10.0f, 21}};
constexpr TapShake kLastShake{12.0f, 23};

// The glow step of a band: the band's upper and lower bounds as fractions, and its share of the range.
struct GlowStep {
    float maxPercent;
    float minPercent;
    float threshold;
};
constexpr GlowStep kCrackGlows[EggHatching::kCrackVisuals] = {{0.8f, 0.6f, 0.2f}, {0.6f, 0.4f, 0.2f}, {0.4f, 0.2f, 0.2f}};
constexpr GlowStep kLastGlow{0.2f, 0.0f, 0.4f};

void WriteBonus(engine::Text& text, float factor) {
    // The single-precision percentage in its shortest general form, as the stats panel shows it.
    const float percent = factor * 100.0f;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g%%", static_cast<double>(percent));
    text.SetText(buffer);
}

glm::vec2 Rotated(glm::vec2 point, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {point.x * c - point.y * s, point.x * s + point.y * c};
}

}  // namespace

EggHatching::EggHatching(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

float EggHatching::Threshold(float healthMax, float fraction) {
    // Rounded to the nearest integer with ties to even, as the bands were authored.
    return std::nearbyint(healthMax * fraction);
}

void EggHatching::OnEnable() {
    for (engine::Widget* crack : crackObjects) {
        if (crack != nullptr) crack->SetActive(false);
    }
    if (hatchShatter != nullptr) hatchShatter->SetActive(false);
    if (continueButton != nullptr) {
        continueSubscription_ = continueButton->onClick.Subscribe([this] { OnContinueButtonPressed(); });
    }
}

void EggHatching::OnDisable() { continueSubscription_.Reset(); }

void EggHatching::SetupEgg(Dinosaur& passedDinosaur, bool isTutorialEgg) {
    spawnedDino = &passedDinosaur;
    Dinosaur& dino = passedDinosaur;
    if (dinoSpawnpoint != nullptr) dino.Owner().SetWorldPosition(dinoSpawnpoint->WorldPosition());
    if (dino.inWorldLevelTMP != nullptr) dino.inWorldLevelTMP->SetText("");

    shakeTimeScale = 0.03f;
    isHatched = false;
    eggHP = eggHealthMax;
    glowIntensity = glowIntensityMax;
    crackPitch = 1.0f;

    const DinoInfo& info = dino.dinoInfo;
    rarity = std::clamp(info.dinoRarity, 0, static_cast<int>(rarityColours.size()) - 1);
    const engine::Color shellColour = info.animationSettings.dinoEggMaterial;
    if (shell != nullptr) shell->color = shellColour;
    for (engine::Image* particle : shellParticles) particle->color = shellColour;

    wobble_ = Wobble{};
    shakeRotation = glm::vec3(0.0f);

    for (std::size_t set = 0; set < cracks.size(); ++set) {
        for (engine::Image* slot : cracks[set].slots) slot->color = rarityColours[static_cast<std::size_t>(rarity)].colours[set];
    }
    ApplyCrackPower(glowIntensity);

    if (dinoName != nullptr) dinoName->SetText(info.dinoName);
    const StatScaling& scaling = info.baseStatScaling;
    if (healthBonus != nullptr) WriteBonus(*healthBonus, scaling.healthScaling);
    if (attackBonus != nullptr) WriteBonus(*attackBonus, scaling.attackScaling);
    if (specialBonus != nullptr) WriteBonus(*specialBonus, scaling.specialScaling);
    if (incomeBonus != nullptr) WriteBonus(*incomeBonus, scaling.incomeScaling);
    if (tutorialGO != nullptr) tutorialGO->SetActive(isTutorialEgg);
    progress.Show(info, eggHP, eggHealthMax);

    scene_.uiManager->ToggleGymCanvases(false, false);
    scene_.gameplayManager->ToggleMainCam(false);

    if (dinoImage != nullptr) {
        DinoSelectUI::ShowPortrait(*dinoImage, info);
        dinoImage->SetActive(false);
    }
    greetingGroup_ = dino.Owner().Name() + "Greeting";
    CollectPosedParts();
}

void EggHatching::CollectPosedParts() {
    posedParts_.clear();
    if (egg == nullptr) return;
    // The shell and spots sit directly under the egg, the crack lines one level down in their visual.
    const auto collect = [this](const engine::SceneObject& parent) {
        for (const auto& child : parent.Children()) {
            if (auto* image = dynamic_cast<engine::Image*>(child.get())) {
                posedParts_.push_back(PosedPart{image, glm::vec2(image->localPosition), image->localEulerAngles.z});
            }
        }
    };
    collect(*egg);
    for (engine::Widget* crack : crackObjects) {
        if (crack != nullptr) collect(*crack);
    }
}

bool EggHatching::PointerWentDown() const {
    const engine::Input& input = scene_.input;
    if (input.GetMouseButtonDown(0)) return true;
    for (int i = 0; i < input.TouchCount(); ++i) {
        if (input.GetTouch(i).phase == engine::TouchPhase::Began) return true;
    }
    return false;
}

void EggHatching::Update(float deltaTime) {
    if (!isHatched && PointerWentDown()) ShakeEgg();
    AdvanceWobble(deltaTime * shakeTimeScale);
    if (eggHolder != nullptr) eggHolder->localEulerAngles = shakeRotation * shakeMultiplier;
    PoseEgg();
    PoseDinosaur();
}

void EggHatching::ShakeEgg() {
    const float M = eggHealthMax;
    const float t80 = Threshold(M, 0.8f);
    const float t60 = Threshold(M, 0.6f);
    const float t40 = Threshold(M, 0.4f);
    const float t20 = Threshold(M, 0.2f);

    eggHP -= 1.0f;
    shakeTimeScale = 0.4f - (eggHP / M) * 0.4f;
    progress.Refresh(eggHP, M);

    if (eggHP >= t80) {
        Shake(kWholeShake.strength, kWholeShake.vibrato);
        PlayTap();
    } else if (eggHP >= t20) {
        const int crack = eggHP >= t60 ? 0 : eggHP >= t40 ? 1 : 2;
        RevealCrack(crack);
        Shake(kCrackShakes[crack].strength, kCrackShakes[crack].vibrato);
        CalculateGlow(kCrackGlows[crack].maxPercent, kCrackGlows[crack].minPercent, kCrackGlows[crack].threshold);
    } else if (eggHP >= 0.0f) {
        Shake(kLastShake.strength, kLastShake.vibrato);
        CalculateGlow(kLastGlow.maxPercent, kLastGlow.minPercent, kLastGlow.threshold);
        PlayTap();
    } else {
        Hatch();
        return;
    }
    scene_.gameplayManager->Vibrate(0);
}

void EggHatching::PlayTap() {
    scene_.audio.PlaySound("EggTap", "", 1.0f, crackPitch + (1.0f - eggHP / eggHealthMax));
}

void EggHatching::RevealCrack(int index) {
    engine::Widget* crack = crackObjects[static_cast<std::size_t>(index)];
    if (crack == nullptr || crack->ActiveSelf()) {
        PlayTap();
        return;
    }
    crack->SetActive(true);
    scene_.audio.PlaySound("BigCrack", "", 1.0f);
    if (index == 0 && tutorialGO != nullptr) tutorialGO->SetActive(false);
}

void EggHatching::Shake(float strength, int vibrato) {
    if (egg == nullptr) return;
    // A new tap's shake replaces the last one from the egg's rest pose, so shakes never drift.
    scene_.tweens.KillTarget(egg->Id());
    egg->localEulerAngles = glm::vec3(0.0f);
    scene_.tweens.ShakeRotation(*egg, kShakeDuration, glm::vec3(strength), vibrato, kShakeRandomness);
}

void EggHatching::CalculateGlow(float maxPercent, float minPercent, float thresholdGlowPercentage) {
    const float a = std::nearbyint(eggHealthMax * maxPercent);
    const float b = std::nearbyint(eggHealthMax * minPercent);
    glowIntensity = std::clamp(glowIntensity - (glowIntensityMax - glowIntensityMin) * thresholdGlowPercentage / (a - b),
                               glowIntensityMin, glowIntensityMax);
    // Tweens update in creation order, so a newer glow tween overrides one still running.
    scene_.tweens.Value(&Owner(), crackPower, glowIntensity, kGlowTweenSeconds,
                        [this](double power) { ApplyCrackPower(static_cast<float>(power)); });
}

void EggHatching::ApplyCrackPower(float power) {
    crackPower = power;
    const float range = glowIntensityMax - glowIntensityMin;
    const float lit = range > 0.0f ? std::clamp((power - glowIntensityMin) / range, 0.0f, 1.0f) : 1.0f;
    const float alpha = kDimmestGlowAlpha + (1.0f - kDimmestGlowAlpha) * lit;
    for (engine::Image* slot : cracks[0].slots) slot->color.a = alpha;
}

void EggHatching::Hatch() {
    scene_.gameplayManager->Vibrate(1);
    if (egg != nullptr) egg->SetActive(false);
    if (hatchShatter != nullptr) hatchShatter->SetActive(true);
    shakeTimeScale = 0.0f;
    isHatched = true;
    progress.Hide();
    scene_.audio.PlaySound("Hatch", "", 1.0f);
    BurstShell();
    DelaySpawn();
}

void EggHatching::BurstShell() {
    if (hatchShatter == nullptr) return;
    const auto& pieces = hatchShatter->Children();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto* piece = dynamic_cast<engine::Image*>(pieces[i].get());
        if (piece == nullptr) continue;
        // Out from the middle along the piece's own direction, then down a little as it falls.
        const glm::vec2 from(piece->localPosition);
        const float length = std::max(std::sqrt(from.x * from.x + from.y * from.y), 1.0f);
        const float reach = scene_.random.Range(260.0f, 420.0f);
        const glm::vec2 to = from + from / length * reach + glm::vec2(0.0f, 140.0f);
        scene_.tweens.MoveLocal(*piece, glm::vec3(to, 0.0f), kBurstSeconds, engine::Ease::OutQuad);
        const float spin = (i % 2 == 0 ? 1.0f : -1.0f) * scene_.random.Range(120.0f, 300.0f);
        scene_.tweens.Rotate(*piece, glm::vec3(0.0f, 0.0f, piece->localEulerAngles.z + spin), kBurstSeconds);
        const engine::TweenHandle fade = scene_.tweens.Fade(*piece, 0.0f, kBurstSeconds * 0.6f);
        scene_.tweens.SetDelay(fade, kBurstSeconds * 0.4f);
    }
}

void EggHatching::DelaySpawn() {
    if (spawnedDino == nullptr) return;
    const AnimationSettings& settings = spawnedDino->dinoInfo.animationSettings;
    const float hatchScale = settings.eggHatchScale;
    scene_.sequences.Begin(Owner())
        .Call([this] {
            if (spawnedDino->dinoAnim != nullptr) spawnedDino->dinoAnim->localScale = glm::vec3(0.0f);
        })
        .Wait(0.25f)
        .Call([this] {
            spawnedDino->Owner().SetActive(true);
            spawnedDino->Owner().localEulerAngles = glm::vec3(0.0f);
            if (spawnedDino->dinoAnim != nullptr && dinoSpawnpoint != nullptr) {
                spawnedDino->dinoAnim->localEulerAngles = dinoSpawnpoint->localEulerAngles;
            }
        })
        .Wait(1.25f)
        .Call([this, hatchScale] {
            if (spawnedDino->dinoAnim != nullptr) {
                scene_.tweens.Scale(*spawnedDino->dinoAnim, glm::vec3(hatchScale), 0.5f);
            }
        })
        .Wait(1.25f)
        .Call([this] {
            // The intro: the figure has no animation controller, so it hops once as it greets.
            if (dinoImage != nullptr) scene_.tweens.PunchPosition(*dinoImage, glm::vec3(0.0f, -60.0f, 0.0f), 0.5f, 2, 0.3f);
            if (uiStats != nullptr) {
                uiStats->SetActive(true);
                uiStats->localScale = glm::vec3(0.85f);
                scene_.tweens.Scale(*uiStats, glm::vec3(1.0f), kPanelPopSeconds, engine::Ease::OutBack);
            }
        })
        .Wait(settings.roarWaitTime)
        .Call([this] { IntroRoar(); })
        .Start();
}

void EggHatching::IntroRoar() {
    scene_.audio.PlaySound(greetingGroup_, "", 1.0f);
    if (mouthMarker == nullptr) return;
    scene_.pool.Spawn("DinoShoutParticle", mouthMarker->WorldPosition(), mouthMarker->localEulerAngles, mouthMarker);
}

void EggHatching::OnContinueButtonPressed() {
    if (isFinished_ || spawnedDino == nullptr) return;
    scene_.audio.PlaySound("MiscUI", "ClickPop2", 1.0f);
    scene_.gameplayManager->Vibrate(0);
    scene_.uiManager->ToggleGymCanvases(true, true);
    scene_.gameplayManager->ToggleMainCam(true);
    // The model goes back to its gym scale: no growth may still be running on it.
    if (spawnedDino->dinoAnim != nullptr) scene_.tweens.KillTarget(spawnedDino->dinoAnim->Id());
    scene_.dinoManager->SpawnDinosaur(spawnedDino->dinoInfo.dinoType);
    // The egg was reached through the menu: the roster, the new one included, goes back to its equipment.
    scene_.dinoManager->TakeUpEquipment();
    scene_.gameplayManager->isEggActive = false;
    scene_.tutorialManager->EnterGym();
    scene_.adManager->EnterGym();
    // Destroying the scene here would pull the button out from under its own click: the roster does
    // it right after, in this frame's update.
    isFinished_ = true;
}

void EggHatching::AdvanceWobble(float deltaTime) {
    constexpr int kLegs = static_cast<int>(Wobble::kVibrato * Wobble::kDuration);
    Wobble& w = wobble_;
    w.time += deltaTime;
    while (w.time >= Wobble::kDuration) {
        // Each loop restarts from the rest pose, which the last leg of the previous loop returned to.
        w.time -= Wobble::kDuration;
        w = Wobble{w.time, -1, glm::vec2(0.0f), glm::vec2(0.0f), w.lastAngle};
    }
    const float position = w.time / Wobble::kDuration * static_cast<float>(kLegs);
    const int leg = std::min(static_cast<int>(position), kLegs - 1);
    while (w.leg < leg) {
        ++w.leg;
        w.legFrom = w.legTo;
        if (w.leg + 1 >= kLegs) {
            w.legTo = glm::vec2(0.0f);
        } else {
            // Roughly back the other way each time, up to the randomness off a straight reversal.
            w.lastAngle += 180.0f + scene_.random.Range(-Wobble::kRandomness, Wobble::kRandomness);
            const float radians = w.lastAngle * std::numbers::pi_v<float> / 180.0f;
            w.legTo = glm::vec2(std::cos(radians), std::sin(radians)) * Wobble::kStrength;
        }
    }
    const float within = position - static_cast<float>(leg);
    const glm::vec2 value = w.legFrom + (w.legTo - w.legFrom) * within;
    shakeRotation = glm::vec3(value, 0.0f);
}

void EggHatching::PoseEgg() {
    if (egg == nullptr || eggHolder == nullptr || !egg->ActiveInHierarchy()) return;
    // The egg is seen from the front: the wobble's tip towards the viewer and the tap's shake both show
    // as a rock about its centre, which the flat drawing gives every part.
    const glm::vec3 holder = eggHolder->localEulerAngles;
    const float tilt = holder.x + 0.5f * holder.y + egg->localEulerAngles.z;
    for (const PosedPart& part : posedParts_) {
        part.image->localPosition = glm::vec3(Rotated(part.position, tilt), 0.0f);
        part.image->localEulerAngles.z = part.rotation + tilt;
    }
}

void EggHatching::PoseDinosaur() {
    if (dinoImage == nullptr || spawnedDino == nullptr || spawnedDino->dinoAnim == nullptr) return;
    const bool shown = isHatched && spawnedDino->Owner().ActiveInHierarchy();
    dinoImage->SetActive(shown);
    if (!shown) return;
    // The portrait stands for the model node: it grows with it.
    dinoImage->localScale = glm::vec3(std::fabs(spawnedDino->dinoAnim->localScale.y));
}

}  // namespace tarvokan
