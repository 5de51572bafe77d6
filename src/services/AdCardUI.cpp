/*
 * Shows one authored card at a time and reports its closing through onClosed. While enabled, the
 * component is attached to the scene's ads as their view. Open fills the card and starts the wait;
 * when that tween completes the close button appears, and its click hides the canvas.
 */
#include "services/AdCardUI.h"

#include <algorithm>

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoSelectUI.h"

namespace tarvokan {

namespace {

// The roster's record of the kind; the roster holds every kind, so the first entry is never needed
// but by a test's trimmed content.
const DinoInfo& RosterInfo(const DinoContent& dinosaurs, DinoType type) {
    // The fallback below needs a roster with at least one entry.
    for (const DinoInfo& info : dinosaurs.dinosaurs) {
        if (info.dinoType == type) return info;
    }
    return dinosaurs.dinosaurs.front();
}

}  // namespace

AdCardUI::AdCardUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void AdCardUI::OnEnable() {
    // The button must be wired before the component is enabled, or its clicks are never
    // subscribed.
    if (closeButton != nullptr) closeSubscription_ = closeButton->onClick.Subscribe([this] { OnCloseClicked(); });
    scene_.ads.AttachView(this);
}

void AdCardUI::OnDisable() {
    scene_.ads.AttachView(nullptr);
    closeSubscription_.Reset();
}

void AdCardUI::Open() {
    const std::vector<AdCardInfo>& cards = scene_.content.ads.cards;
    if (cards.empty() || canvas == nullptr) return;
    const AdCardInfo& card = cards[nextCard_ % cards.size()];
    // Three cards show as 0, 1, 2, 0.
    nextCard_ = (nextCard_ + 1) % cards.size();

    const DinoInfo& info = RosterInfo(scene_.content.dinosaurs, card.dinoType);
    const RarityColours& rarity =
        scene_.content.dinosaurs
            .rarityColours[static_cast<std::size_t>(std::clamp(info.dinoRarity, 0, DinoContent::kMaxRarity))];
    background->color = rarity.background;
    glow->color = rarity.glow;
    DinoSelectUI::ShowPortrait(*dinoImage, info);
    titleTMP->SetText(card.title);
    tipTMP->SetText(card.tip);

    closeButton->SetActive(false);
    closeRing->fillAmount = 0.0f;
    canvas->enabled = true;
    scene_.audio.PlaySound("MiscUI", "Popup", 1.0f);

    // Stops a pop still running from an earlier opening, which would otherwise compete for the
    // same scale.
    scene_.tweens.KillTarget(content->Id());
    content->localScale = glm::vec3(0.9f);
    scene_.tweens.Scale(*content, glm::vec3(1.0f), kPopSeconds, engine::Ease::OutBack);
    scene_.tweens.Kill(waitTween_);
    // Linear easing makes the ring show the share of the wait that has passed: after 1 of the 2
    // seconds it is half full.
    waitTween_ = scene_.tweens.Value(
        closeRing, 0.0, 1.0, kCloseDelay, [this](double filled) { closeRing->fillAmount = static_cast<float>(filled); },
        engine::Ease::Linear);
    scene_.tweens.OnComplete(waitTween_, [this] { ShowCloseButton(); });
}

void AdCardUI::ShowCloseButton() {
    closeRing->fillAmount = 1.0f;
    closeButton->SetActive(true);
    closeButton->localScale = glm::vec3(0.6f);
    scene_.tweens.Scale(*closeButton, glm::vec3(1.0f), kPopSeconds, engine::Ease::OutBack);
}

void AdCardUI::OnCloseClicked() {
    if (!IsOpen()) return;
    scene_.audio.PlaySound("MiscUI", "PopupClose", 1.0f);
    scene_.gameplayManager->Vibrate(0);
    scene_.tweens.Kill(waitTween_);
    // The canvas goes off before onClosed is raised, so listeners already see IsOpen as false.
    canvas->enabled = false;
    closeButton->SetActive(false);
    onClosed.Raise();
}

}  // namespace tarvokan
