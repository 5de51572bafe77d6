/*
 * Shows the experience bar, the ring of quarters, the level block and the income text from values
 * that callers push in. SetOverallGymLevels only stores the level and its experience; the texts
 * change when RefreshGymLevelInfo runs, either called directly or at the end of the ring tween
 * that GymUpgraded starts. A new level must therefore be stored before GymUpgraded is called with
 * 0. Numbers are formatted in the shared scratch_ buffer before their prefix is added.
 */
#include "gyms/ExperienceUI.h"

#include <charconv>

#include "core/Scene.h"
#include "gyms/LevelPunch.h"
#include "ui/ShortScale.h"

namespace tarvokan {

namespace {

constexpr float kRingSeconds = 0.1f;
constexpr float kQuarter = 0.25f;

// Each sparkle rises off the bar and fades, over and over; their periods differ so that after the first
// burst they stream off at odd moments.
constexpr float kSparkleSeconds = 0.45f;
constexpr float kSparklePeriodStep = 0.07f;
constexpr glm::vec3 kSparkleDrift{14.0f, -44.0f, 0.0f};

// `out` is cleared before `amount` is read, so the two must be different strings; callers format
// into scratch_ for that reason.
void WritePrefixed(std::string& out, const std::string& amount, std::string_view suffix) {
    out.clear();
    out.push_back('+');
    out.append(amount);
    out.append(suffix);
}

}  // namespace

ExperienceUI::ExperienceUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {
    scratch_.reserve(32);
}

void ExperienceUI::SetOverallGymLevels(int passedGymLevel, double passedExperience) {
    currentGymLevel_ = passedGymLevel;
    currentExperience_ = passedExperience;
}

void ExperienceUI::RefreshGymLevelInfo() {
    // A punch still running would otherwise become the rest scale of the next.
    scene_.tweens.CompleteTarget(overallGymLevelTMP->Id());
    PunchLevel(scene_.tweens, *overallGymLevelTMP);

    char digits[16];
    // to_chars writes no terminating zero, so the text ends at written.ptr. Sixteen chars hold the
    // longest int with its sign.
    const auto written = std::to_chars(digits, digits + sizeof digits, currentGymLevel_ + 1);
    overallGymLevelTMP->text.assign(digits, written.ptr);

    ShortScale::WriteDouble(scratch_, currentExperience_, 1, 1000.0, true);
    WritePrefixed(experienceTMP->text, scratch_, " xp");
    SetRingFill(0.0);
}

// Takes the total upgrades modulo four. A remainder of 3 fills the ring to 0.75; a remainder of 0
// fills it to 1.0, and the completion then redraws the level block and empties the ring.
void ExperienceUI::GymUpgraded(int gymRemainder) {
    scene_.tweens.KillTag(kExperienceFillTag);
    // A kill skips the completion callback; the new level must still be shown.
    if (levelRefreshPending_) {
        levelRefreshPending_ = false;
        RefreshGymLevelInfo();
    }
    const bool completesLevel = gymRemainder == 0;
    const double target = completesLevel ? 1.0 : gymRemainder * kQuarter;
    // Starts from the fill on screen, so a tween cut short continues from where it stood, or from
    // 0 if the pending refresh above has just emptied the ring.
    const engine::TweenHandle fill =
        scene_.tweens.Value(levelProgresOutlineImage, levelProgresOutlineImage->fillAmount, target, kRingSeconds,
                            [this](double value) { SetRingFill(value); });
    scene_.tweens.SetTag(fill, kExperienceFillTag);
    if (!completesLevel) return;
    levelRefreshPending_ = true;
    scene_.tweens.OnComplete(fill, [this] {
        levelRefreshPending_ = false;
        RefreshGymLevelInfo();
    });
}

void ExperienceUI::RefreshExperienceFill(float fillPercent) { experienceFillImage->fillAmount = fillPercent; }

void ExperienceUI::ChangeXPBarArt(bool isSpedUp) {
    const BarArt& art = isSpedUp ? doubleSpeedBar : regularSpeedBar;
    experienceFillImage->color = art.color;
    experienceFillImage->shape = art.shape;
    if (speedUpGlow != nullptr) speedUpGlow->SetActive(isSpedUp);
    if (isSpedUp) {
        // GymManager calls this on each frame of double speed; the flag keeps the endless sparkle
        // tweens from being started again every time.
        if (!particlePlaying_) PlaySpeedUpParticle();
    } else {
        StopSpeedUpParticle();
    }
}

void ExperienceUI::RefreshIncomeLevel(double income) {
    ShortScale::WriteDouble(scratch_, income, 1, 1000.0, true);
    WritePrefixed(incomeTMP->text, scratch_, {});
}

void ExperienceUI::ToggleExperienceBar(bool isEnabled) { experienceBarGO->SetActive(isEnabled); }

void ExperienceUI::PlaySpeedUpParticle() {
    // Set before the null check, so IsParticlePlaying follows the double-speed state even without
    // a sparkle container.
    particlePlaying_ = true;
    if (speedUpParticle == nullptr) return;
    speedUpParticle->SetActive(true);
    engine::TweenManager& tweens = scene_.tweens;
    for (int i = 0; i < kSparkleCount; ++i) {
        engine::Image* sparkle = speedUpSparkles[static_cast<std::size_t>(i)];
        if (sparkle == nullptr) continue;
        const float seconds = kSparkleSeconds + kSparklePeriodStep * static_cast<float>(i);
        // Even sparkles drift 14 to one side and odd ones 14 to the other, with the same -44 on y.
        const glm::vec3 drift = kSparkleDrift * glm::vec3(i % 2 == 0 ? 1.0f : -1.0f, 1.0f, 1.0f);
        const engine::TweenHandle rise =
            tweens.MoveLocal(*sparkle, sparkle->localPosition + drift, seconds, engine::Ease::OutSine);
        const engine::TweenHandle fade = tweens.Fade(*sparkle, 0.0f, seconds, engine::Ease::InQuad);
        const engine::TweenHandle spin =
            tweens.Rotate(*sparkle, glm::vec3(0.0f, 0.0f, 160.0f), seconds, engine::Ease::Linear);
        for (const engine::TweenHandle tween : {rise, fade, spin})
            tweens.SetLoops(tween, -1, engine::LoopType::Restart);
    }
}

void ExperienceUI::StopSpeedUpParticle() {
    if (!particlePlaying_) return;
    particlePlaying_ = false;
    if (speedUpParticle == nullptr) return;
    // Rewinding puts each sparkle back where it rests, ready for the next double speed.
    for (engine::Image* sparkle : speedUpSparkles) {
        if (sparkle != nullptr) scene_.tweens.RewindTarget(sparkle->Id());
    }
    speedUpParticle->SetActive(false);
}

}  // namespace tarvokan
