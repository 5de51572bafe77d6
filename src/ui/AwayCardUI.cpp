/*
 * Decides whether an AwaySummary deserves the away card, then fills and opens it. ShowIfEarned is
 * the gate; Open writes the texts, fills the rows, sizes the panel for them and starts the totals
 * counting before it enables the canvas, whose flag is what IsOpen reads. The counts are tweens
 * keyed by their text widgets, so Close can finish them before hiding the canvas. The rows and the
 * counts share one scratch string.
 */
#include "ui/AwayCardUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoSelectUI.h"
#include "engine/Tweens.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShortScale.h"

namespace tarvokan {

namespace {

constexpr engine::Color kLevelUpColor = engine::Color::FromHex(0xffd166);
constexpr engine::Color kLevelSameColor = engine::Color::FromHex(0xffffff);

// Searches the roster in order and gives null for a type it does not list; FillRow then falls back
// to the type's own name.
const DinoInfo* RosterInfo(const DinoContent& dinosaurs, DinoType type) {
    for (const DinoInfo& info : dinosaurs.dinosaurs) {
        if (info.dinoType == type) return &info;
    }
    return nullptr;
}

// "+1.2k": every amount the player sees goes through the short scale.
void WriteGain(std::string& out, std::string& scratch, double amount, const char* unit) {
    ShortScale::WriteDouble(scratch, amount, 1, 1000.0, true);
    out.assign("+");
    out.append(scratch);
    out.append(unit);
}

}  // namespace

AwayCardUI::AwayCardUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void AwayCardUI::OnEnable() {
    // The subscriptions live in members so that OnDisable can drop them; the callbacks capture
    // this.
    if (closeButton != nullptr) closeSubscription_ = closeButton->onClick.Subscribe([this] { Close(); });
    if (background != nullptr) backgroundSubscription_ = background->onClick.Subscribe([this] { Close(); });
}

void AwayCardUI::OnDisable() {
    closeSubscription_.Reset();
    backgroundSubscription_.Reset();
}

std::string AwayCardUI::FormatTimeAway(double seconds) {
    // Whole minutes, cut: the card never claims more time than passed.
    const double minutes = std::floor(std::clamp(seconds, 0.0, 1e12) / 60.0);
    // The clamp keeps this cast in range: a negative absence becomes 0, and the upper bound of
    // 1e12 seconds is under 1.7e10 minutes.
    const long long totalMinutes = static_cast<long long>(minutes);
    const long long days = totalMinutes / (24 * 60);
    const long long hours = totalMinutes / 60 % 24;
    const long long rest = totalMinutes % 60;
    char text[48];
    // Once there is a whole day the minutes are dropped: 11,520 seconds are 192 minutes and give
    // "3h 12m", while 183,600 seconds give "2d 3h".
    if (days > 0) {
        std::snprintf(text, sizeof text, "%lldd %lldh", days, hours);
    } else if (hours > 0) {
        std::snprintf(text, sizeof text, "%lldh %02lldm", hours, rest);
    } else {
        std::snprintf(text, sizeof text, "%lldm", rest);
    }
    return text;
}

bool AwayCardUI::ShowIfEarned(const AwaySummary& summary) {
    if (canvas == nullptr || !scene_.tutorialManager->IsTutorialComplete()) return false;
    if (summary.secondsAway < kMinSecondsAway || summary.dinosaurs.empty() || !summary.HasGains()) return false;
    Open(summary);
    return true;
}

void AwayCardUI::Open(const AwaySummary& summary) {
    timeTMP->SetText(FormatTimeAway(summary.secondsAway));

    std::size_t shown = 0;
    for (const AwayDinoGain& gain : summary.dinosaurs) {
        // Dinosaurs beyond the rows that were built are left out, though the totals below still
        // come from the whole summary.
        if (shown >= rows.size()) break;
        FillRow(rows[shown], gain);
        ++shown;
    }
    // Rows filled by an earlier opening would otherwise stay visible below the last one used now.
    for (std::size_t i = shown; i < rows.size(); ++i) rows[i].group->SetActive(false);

    const double health = summary.TotalHealthRecovered();
    Layout(shown, health > 0.0);
    CountUp(*goldTMP, summary.TotalGold());
    if (health > 0.0) CountUp(*healthTMP, health);

    canvas->enabled = true;
    scene_.audio.PlaySound("MiscUI", "Popup", 1.0f);
    // A pop still running from an earlier opening must end first, or it would go on writing the
    // scale that is reset here.
    scene_.tweens.KillTarget(content->Id());
    content->localScale = glm::vec3(0.9f);
    scene_.tweens.Scale(*content, glm::vec3(1.0f), kPopSeconds, engine::Ease::OutBack);
}

void AwayCardUI::FillRow(Row& row, const AwayDinoGain& gain) {
    row.group->SetActive(true);
    const DinoContent& dinosaurs = scene_.content.dinosaurs;
    if (const DinoInfo* info = RosterInfo(dinosaurs, gain.dinoType)) {
        DinoSelectUI::ShowPortrait(*row.portrait, *info);
        row.nameTMP->SetText(info->dinoName);
        // The clamp keeps the rarity a valid index into the colours, whatever the content holds.
        const auto rarity = static_cast<std::size_t>(std::clamp(info->dinoRarity, 0, DinoContent::kMaxRarity));
        row.badge->color = dinosaurs.rarityColours[rarity].background;
    } else {
        row.nameTMP->SetText(DinoTypeName(gain.dinoType));
    }
    WriteGain(row.experienceTMP->text, scratch_, gain.experienceGained, " xp");
    // Levels are shown from 1, as everywhere in the game.
    const bool levelled = gain.levelAfter != gain.levelBefore;
    char level[64];
    if (levelled) {
        std::snprintf(level, sizeof level, "Lvl %d \xe2\x86\x92 %d", gain.levelBefore + 1, gain.levelAfter + 1);
    } else {
        std::snprintf(level, sizeof level, "Lvl %d", gain.levelAfter + 1);
    }
    row.levelTMP->SetText(level);
    row.levelTMP->color = levelled ? kLevelUpColor : kLevelSameColor;
}

void AwayCardUI::CountUp(engine::Text& text, double amount) {
    engine::Text* shown = &text;
    // Ends a count still running on this text, so that two tweens never write it in turn; the text
    // then starts from zero.
    scene_.tweens.KillTarget(text.Id());
    WriteGain(text.text, scratch_, 0.0, "");
    // The callback keeps pointers to this card and to the text, so both must outlive the tween or
    // have it killed first.
    scene_.tweens.Value(
        &text, 0.0, amount, kCountSeconds,
        [this, shown](double current) { WriteGain(shown->text, scratch_, current, ""); }, engine::Ease::OutQuad);
}

void AwayCardUI::Layout(std::size_t shownRows, bool showHealth) {
    // Three rows make 330 + 3 * 112 + 210 = 876 canvas units.
    const float height = kHeaderHeight + kRowHeight * static_cast<float>(shownRows) + kFooterHeight;
    panel->size.y = height;
    // The canvas's y runs down, so the top edge is the negative half of the height.
    const float top = -height / 2.0f;
    // Positions inside the content group, whose pivot is the panel's centre.
    rowsGroup->localPosition = glm::vec3(0.0f, top + kHeaderHeight, 0.0f);
    // The button's centre sits 210 / 2 + 10 = 115 units above the panel's bottom edge.
    closeButton->localPosition = glm::vec3(0.0f, top + height - kFooterHeight / 2.0f - 10.0f, 0.0f);
    // The header's texts and totals hang from the panel's top edge.
    header->localPosition = glm::vec3(0.0f, top, 0.0f);
    healthGroup->SetActive(showHealth);
    // Gold moves 920 / 4 - 10 = 220 units left to make room for health, and stays centred when it
    // is alone.
    const float totalsOffset = showHealth ? -kPanelWidth / 4.0f + 10.0f : 0.0f;
    goldGroup->localPosition.x = totalsOffset;
}

void AwayCardUI::Close() {
    // The button and the background both lead here, so a second call on a closed card must not
    // repeat the sound and the vibration.
    if (!IsOpen()) return;
    scene_.audio.PlaySound("MiscUI", "PopupClose", 1.0f);
    scene_.gameplayManager->Vibrate(0);
    scene_.tweens.KillTarget(content->Id());
    // The totals end at their amounts even when the card is closed mid-count.
    scene_.tweens.CompleteTarget(goldTMP->Id());
    scene_.tweens.CompleteTarget(healthTMP->Id());
    canvas->enabled = false;
}

}  // namespace tarvokan
