/*
 * Runs a timed celebration out of tweens and two sequences. Play cancels what an earlier run left
 * going, puts the widgets in their start state, starts the tweens and books the fade; FadeOut then
 * thins the widgets and switches them off in two steps. WriteCount is the one writer of the
 * count's text and of shown_, for the start value as for the running count. Without a root nothing
 * plays, while other widgets may be absent and are skipped.
 */
#include "dinosaurs/PrestigeFlourish.h"

#include <cmath>
#include <string>

#include "core/Scene.h"

namespace tarvokan {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBurstReach = 340.0f;  // canvas units the small stars fly out
constexpr float kBurstSeconds = 0.8f;
constexpr float kRingSeconds = 0.75f;
constexpr float kRingGrowth = 2.6f;
constexpr float kBackdropAlpha = 0.72f;

// A text's outline has a colour of its own, so both alphas are set together; with one alone, the
// letters and their edge would differ in strength.
void SetAlpha(engine::Widget* widget, float alpha) {
    if (widget == nullptr) return;
    if (widget->Kind() == engine::WidgetKind::Text) {
        auto& text = static_cast<engine::Text&>(*widget);
        text.color.a = alpha;
        text.outlineColor.a = alpha;
    } else {
        widget->color.a = alpha;
    }
}

}  // namespace

void PrestigeFlourish::Play(int starsBefore, int starsAfter) {
    if (root == nullptr) return;
    engine::TweenManager& tweens = scene_.tweens;
    for (engine::Widget* widget : {root, static_cast<engine::Widget*>(backdrop), static_cast<engine::Widget*>(bigStar),
                                   static_cast<engine::Widget*>(ring), static_cast<engine::Widget*>(title),
                                   static_cast<engine::Widget*>(countTMP)}) {
        // Old tweens must end before the start values are written below, or they would go on
        // overwriting them. The count's run has countTMP as its target and so belongs to this pass
        // too.
        if (widget != nullptr) tweens.KillTarget(widget->Id());
    }
    for (engine::Image* star : burst) {
        if (star != nullptr) tweens.KillTarget(star->Id());
    }
    // A prestige during the last one's flourish starts it afresh.
    scene_.sequences.StopAll(Owner().Id());
    // The end of a fade leaves the root, the big star and the texts inactive, so each run switches
    // them on again. The ring and the burst are only faded out and need just their alpha back.
    root->SetActive(true);
    for (engine::Widget* widget : {static_cast<engine::Widget*>(bigStar), static_cast<engine::Widget*>(title),
                                   static_cast<engine::Widget*>(countTMP)}) {
        if (widget != nullptr) widget->SetActive(true);
    }
    SetAlpha(backdrop, kBackdropAlpha);
    SetAlpha(title, 1.0f);
    SetAlpha(countTMP, 1.0f);
    if (bigStar != nullptr) {
        SetAlpha(bigStar, 1.0f);
        bigStar->localScale = glm::vec3(0.4f);
        tweens.Scale(*bigStar, glm::vec3(1.0f), 0.35f, engine::Ease::OutBack);
    }
    if (ring != nullptr) {
        SetAlpha(ring, 0.9f);
        ring->localScale = glm::vec3(0.5f);
        tweens.Scale(*ring, glm::vec3(kRingGrowth), kRingSeconds, engine::Ease::OutQuad);
        tweens.Fade(*ring, 0.0f, kRingSeconds, engine::Ease::InQuad);
    }
    for (int i = 0; i < kBurstStars; ++i) {
        engine::Image* star = burst[static_cast<std::size_t>(i)];
        if (star == nullptr) continue;
        // Ten stars stand 36 degrees apart, and the quarter step turns the whole burst by 9: star
        // 0 flies at 9 degrees from negative y, star 1 at 45, which ends near (240, -240).
        const float angle = 2.0f * kPi * (static_cast<float>(i) + 0.25f) / kBurstStars;
        star->localPosition = glm::vec3(0.0f);
        star->localEulerAngles = glm::vec3(0.0f);
        SetAlpha(star, 1.0f);
        tweens.MoveLocal(*star, glm::vec3(std::sin(angle) * kBurstReach, -std::cos(angle) * kBurstReach, 0.0f),
                         kBurstSeconds, engine::Ease::OutCubic);
        tweens.Rotate(*star, glm::vec3(0.0f, 0.0f, 180.0f), kBurstSeconds, engine::Ease::OutCubic);
        tweens.Fade(*star, 0.0f, kBurstSeconds, engine::Ease::InQuad);
    }
    WriteCount(starsBefore);
    if (countTMP != nullptr && starsAfter != starsBefore) {
        // Many steps round to the same number, and WriteCount drops the repeats: a run from 3 to 5
        // sets the text for 4 and 5 only.
        tweens.Value(countTMP, static_cast<double>(starsBefore), static_cast<double>(starsAfter), kCountSeconds,
                     [this](double value) { WriteCount(static_cast<int>(std::lround(value))); },
                     engine::Ease::OutQuad);
    }
    // The opening tweens last 0.8 s at most, so they are over before the fade begins at 1.9 s.
    scene_.sequences.Begin(Owner()).Wait(kShowSeconds).Call([this] { FadeOut(); }).Start();
}

// shown_ outlives a run, so a count that already reads right is left alone. Its start at -1 lets a
// first count of 0 be written.
void PrestigeFlourish::WriteCount(int stars) {
    if (countTMP == nullptr || stars == shown_) return;
    shown_ = stars;
    // "★ 12": a few bytes, kept in the string's own room.
    countTMP->SetText("\xe2\x98\x85 " + std::to_string(stars));
}

// The star and the texts go first, the darkening after them, so nothing of it is left over the menu
// once the darkening has thinned.
void PrestigeFlourish::FadeOut() {
    engine::TweenManager& tweens = scene_.tweens;
    const float half = 0.5f * kFadeSeconds;
    for (engine::Widget* widget : {static_cast<engine::Widget*>(bigStar), static_cast<engine::Widget*>(title),
                                   static_cast<engine::Widget*>(countTMP)}) {
        if (widget != nullptr) tweens.Fade(*widget, 0.0f, half);
    }
    if (backdrop != nullptr) tweens.Fade(*backdrop, 0.0f, kFadeSeconds);
    // Begun on the same owner as Play's sequence, so the StopAll of a new run ends this one as
    // well; otherwise its late steps would hide the new run. Star and texts go off after 0.175 s,
    // the root after 0.35 s.
    scene_.sequences.Begin(Owner())
        .Wait(half)
        .Call([this] {
            for (engine::Widget* widget : {static_cast<engine::Widget*>(bigStar), static_cast<engine::Widget*>(title),
                                           static_cast<engine::Widget*>(countTMP)}) {
                if (widget != nullptr) widget->SetActive(false);
            }
        })
        .Wait(kFadeSeconds - half)
        .Call([this] {
            if (root != nullptr) root->SetActive(false);
        })
        .Start();
}

}  // namespace tarvokan
