#pragma once

#include <array>
#include <string>

#include "engine/Color.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// The experience bar under the header: the fill of the training timer, its brighter look during double
// speed, the overall gym level with its reward and a ring of four quarters toward the next level, and
// the gold paid at each fill.
class ExperienceUI final : public engine::Component {
public:
    // How the bar's fill is drawn.
    struct BarArt {
        engine::Color color;
        engine::Shape shape = engine::Shape::RoundedRectangle;
    };

    static constexpr int kSparkleCount = 5;
    // Tags the ring's tween; the value only has to differ from the scene's other tags.
    static constexpr int kExperienceFillTag = 0x45584631;

    ExperienceUI(engine::SceneObject& owner, Scene& scene);

    engine::Text* overallGymLevelTMP = nullptr;
    engine::Text* experienceTMP = nullptr;
    engine::Text* incomeTMP = nullptr;
    engine::Image* experienceFillImage = nullptr;
    engine::Image* levelProgresOutlineImage = nullptr;
    BarArt regularSpeedBar;
    BarArt doubleSpeedBar;
    // Shown behind the bar while it runs at double speed.
    engine::Image* speedUpGlow = nullptr;
    // The sparkles that drift off the bar during double speed; the container shows or hides them all.
    engine::Widget* speedUpParticle = nullptr;
    std::array<engine::Image*, kSparkleCount> speedUpSparkles{};
    engine::Widget* experienceBarGO = nullptr;

    void SetOverallGymLevels(int passedGymLevel, double passedExperience);
    void RefreshGymLevelInfo();
    void GymUpgraded(int gymRemainder);
    void RefreshExperienceFill(float fillPercent);
    void ChangeXPBarArt(bool isSpedUp);
    void RefreshIncomeLevel(double income);
    void ToggleExperienceBar(bool isEnabled);

    bool IsParticlePlaying() const { return particlePlaying_; }

private:
    void PlaySpeedUpParticle();
    void StopSpeedUpParticle();
    void SetRingFill(double fill) { levelProgresOutlineImage->fillAmount = static_cast<float>(fill); }

    Scene& scene_;
    int currentGymLevel_ = 0;  // the overall gym level shown, from 0 (written one higher)
    double currentExperience_ = 0.0;  // experience each fill gives at that level
    bool particlePlaying_ = false;
    // The ring is filling up to show a new overall level: the level block is redrawn when that ends,
    // even if the tween is killed first.
    bool levelRefreshPending_ = false;
    std::string scratch_;
};

}  // namespace tarvokan
