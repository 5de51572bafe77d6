/*
 * Drives one entry of the dinosaur menu, for a dinosaur the player owns or one still in its egg.
 * SetupAssociatedVariables must run first, since later calls dereference the dinosaur and menu
 * pointers it stores. A locked entry compares a gym-level, play-time or battle counter with the
 * kind's unlock value, then either writes what is left or readies the egg; a menu refresh does
 * this, and for play time so does the minute event. An owned entry is fed its level, stats,
 * experience and health by its caller, and its button handlers pass control on to the info screen,
 * battle or prestige menu. Portraits are built by breaking a figure into simple shapes, fitting
 * them to the image and spreading them over ready-made child images.
 */
#include "dinosaurs/DinoSelectUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "battles/BattleManager.h"
#include "core/MusicManager.h"
#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoInfo.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/FigureProjection.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/InfoScreen.h"
#include "dinosaurs/PrestigeUI.h"
#include "gyms/GymManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShortScale.h"
#include "ui/TextWriters.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

constexpr float kSliderSeconds = 0.25f;
constexpr float kWobbleDegrees = 7.0f;
constexpr float kWobbleSeconds = 0.45f;
constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Two digits at least, more when the number needs them.
void AppendTwoDigits(std::string& out, int value) {
    // Pads 0 to 9 only: 5 gives 05, while 100 stays as it is. A negative value gets no padding.
    if (value < 10 && value >= 0) out.push_back('0');
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    // to_chars writes no terminator, so the end of the digits comes from the pointer it returns.
    out.append(digits, written.ptr);
}

// Callers pass a label's text or the shared scratch string without clearing it, so this relies on
// WriteDouble replacing the old contents.
void WriteAmount(std::string& out, double value) { ShortScale::WriteDouble(out, value, 1, 1000.0, true); }

// "xp / required"; scratch holds the second number while the first is written into out.
void WriteFraction(std::string& out, std::string& scratch, double value, double maximum) {
    WriteAmount(out, value);
    out.append(" / ");
    WriteAmount(scratch, maximum);
    out.append(scratch);
}

// Multiplies channel by channel. Tinting with opaque black zeroes red, green and blue but keeps
// the alpha, which turns a shell colour into a silhouette.
engine::Color Tinted(engine::Color color, engine::Color tint) {
    return engine::Color{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

}  // namespace

DinoSelectUI::DinoSelectUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {
    // Room for the second number of a fraction, so that refreshing the bars seldom needs to grow
    // the string.
    scratch_.reserve(32);
}

// Subscribes for as long as the entry is enabled. The callbacks capture this, so OnDisable has to
// drop them all. A button that is still null here gets no handler until the next enable, so the
// widgets should be assigned beforehand.
void DinoSelectUI::OnEnable() {
    minuteSubscription_ =
        scene_.gameplayManager->OnMinutePlayed.Subscribe([this](int minutes) { CheckIncomingPlayTime(minutes); });
    if (hatchButton != nullptr) hatchSubscription_ = hatchButton->onClick.Subscribe([this] { OnHatchButtonPressed(); });
    if (infoButton != nullptr) infoSubscription_ = infoButton->onClick.Subscribe([this] { OnInfoButtonPressed(); });
    if (battleButton != nullptr) {
        battleSubscription_ = battleButton->onClick.Subscribe([this] { OnBattleButtonPressed(); });
    }
    if (prestigeButton != nullptr) {
        prestigeSubscription_ = prestigeButton->onClick.Subscribe([this] { OnPrestigeButtonPressed(); });
    }
}

void DinoSelectUI::OnDisable() {
    minuteSubscription_.Reset();
    hatchSubscription_.Reset();
    infoSubscription_.Reset();
    battleSubscription_.Reset();
    prestigeSubscription_.Reset();
}

void DinoSelectUI::SetupAssociatedVariables(Dinosaur& passedDinosaur, DinoUI& passedDinoUI) {
    associatedDinosaur = &passedDinosaur;
    dinoUI = &passedDinoUI;
    // The name belongs to the kind, so it is written once.
    if (nameTMP != nullptr) nameTMP->SetText(passedDinosaur.dinoInfo.dinoName);
}

void DinoSelectUI::UnlockDinosaur(int dinoLevel) {
    lockedGO->SetActive(false);
    unlockedGO->SetActive(true);
    const DinoInfo& info = associatedDinosaur->dinoInfo;
    ShowPortrait(*dinoImage, info);
    WriteLevel(dinoLevel);
    // The rarity indexes raritySettings, so it is held to 0..3: a rarity of 7 uses entry 3 and a
    // negative one uses entry 0.
    const std::size_t rarity = static_cast<std::size_t>(std::clamp(info.dinoRarity, 0, kRarityCount - 1));
    backgroundGlow->color = raritySettings[rarity].backgroundGlowColour;
    background->color = raritySettings[rarity].backgroundColour;
    // The glows behind the portrait keep their own softness, only their hue follows the rarity.
    fadeGlow1->color = raritySettings[rarity].backgroundColour.WithAlpha(fadeGlow1->color.a);
    fadeGlow2->color = raritySettings[rarity].backgroundColour.WithAlpha(fadeGlow2->color.a);
    // The egg's wobble loops without end, so it is stopped once the owned face has taken over.
    TriggerEgg(false);
}

// Fills the owned face. Texts change at once while the bars glide to their new fraction: 25 of 100
// experience moves the level bar to 0.25. passedRequiredXP is a divisor and must not be zero.
void DinoSelectUI::RefreshDinoSelectUI(const StatGroup& passedStatGroup, double passedCurrentXP,
                                       double passedRequiredXP, double passedCurrentHealth) {
    WriteAmount(healthStatTMP->text, passedStatGroup.healthStat);
    WriteAmount(attackStatTMP->text, passedStatGroup.attackStat);
    WriteAmount(specialStatTMP->text, passedStatGroup.specialStat);
    WriteAmount(incomeStatTMP->text, passedStatGroup.incomeStat);

    WriteFraction(levelProgressTMP->text, scratch_, passedCurrentXP, passedRequiredXP);
    TweenSlider(*levelProgressSlider, static_cast<float>(passedCurrentXP / passedRequiredXP));

    // Full health hides the bar altogether. Returning here also keeps a health stat of zero out of
    // the division below, because a current health of zero already counts as full.
    if (passedCurrentHealth >= passedStatGroup.healthStat) {
        currentHealthGO->SetActive(false);
        return;
    }
    currentHealthGO->SetActive(true);
    TweenSlider(*currentHealthSlider, static_cast<float>(passedCurrentHealth / passedStatGroup.healthStat));
    WriteFraction(currentHealthTMP->text, scratch_, passedCurrentHealth, passedStatGroup.healthStat);
}

void DinoSelectUI::LevelUpDinosaur(int passedLevel, bool isReadyToPrestige) {
    WriteLevel(passedLevel);
    // The button is only ever switched on here. A level-up that is not ready leaves it as it was,
    // and ResetDinosaurLevel takes it away again.
    if (isReadyToPrestige) prestigeButton->SetActive(true);
}

void DinoSelectUI::ResetDinosaurLevel(int passedLevel) {
    WriteLevel(passedLevel);
    prestigeButton->SetActive(false);
}

// Brings the locked face up to date. The first call reveals the panel for the unlock kind, later
// ones only compare the counter again, and once the egg is ready there is nothing left to count.
void DinoSelectUI::RefreshDinoSelectUI() {
    if (eggAvailable) return;
    if (unlockVariablesSetup) {
        HandleUnlockValue();
    } else {
        SetupUnlockVariables();
    }
}

void DinoSelectUI::SetupUnlockVariables() {
    const DinoInfo& info = associatedDinosaur->dinoInfo;
    // The egg stays a black silhouette until SetEggAvailable gives it back its shell colour.
    eggImage->color = Tinted(info.eggSprite.shell, kBlack);
    switch (info.unlockType) {
        case UnlockType::GymLevel:
            gymLevelUnlockGO->SetActive(true);
            // The level to reach, in the numbering the experience bar shows.
            WritePlainInt(gymLevelsRemainingTMP->text, info.unlockValue + 1);
            break;
        case UnlockType::PlayTime:
            if (IsTutorialComplete()) {
                playTimeUnlockGO->SetActive(true);
                unknownUnlockGO->SetActive(false);
            } else {
                // Before the tutorial is complete the play-time condition is kept behind the
                // unknown panel; RefreshTutorialCompleteUI swaps the two afterwards.
                unknownUnlockGO->SetActive(true);
            }
            break;
        case UnlockType::BattlesWon:
            battlesUnlockGO->SetActive(true);
            break;
    }
    unlockVariablesSetup = true;
    // Must come after the switch above: if the condition is already met, this hides the panel that
    // was just shown.
    HandleUnlockValue();
}

// Compares the live counter with the unlock value; reaching the value exactly is enough. With 30
// of 120 minutes played the label reads 01h30m, and with 3 of 5 battles won it reads 2. The gym
// case has no label to update, because its target level was written once during setup.
void DinoSelectUI::HandleUnlockValue() {
    const DinoInfo& info = associatedDinosaur->dinoInfo;
    switch (info.unlockType) {
        case UnlockType::GymLevel:
            // totalGymLevel counts from one below the displayed level: an unlock value of 4 is
            // shown as level 5 and is met when the counter reaches 4.
            if (scene_.gymManager->totalGymLevel < info.unlockValue) return;
            SetEggAvailable();
            gymLevelUnlockGO->SetActive(false);
            return;
        case UnlockType::PlayTime: {
            const int minutes = scene_.gameplayManager->numMinutesPlayed;
            if (minutes < info.unlockValue) {
                FormatPlayTimeString(info.unlockValue - minutes, playTimeRemainingTMP->text);
                return;
            }
            SetEggAvailable();
            playTimeUnlockGO->SetActive(false);
            return;
        }
        case UnlockType::BattlesWon: {
            const int won = scene_.battleManager->battlesWon;
            if (won < info.unlockValue) {
                WritePlainInt(battlesRemainingTMP->text, info.unlockValue - won);
                return;
            }
            SetEggAvailable();
            battlesUnlockGO->SetActive(false);
            return;
        }
    }
}

void DinoSelectUI::FormatPlayTimeString(int passedMinutes, std::string& out) {
    // AppendTwoDigits only adds to the string, so the previous time has to be cleared first.
    out.clear();
    AppendTwoDigits(out, passedMinutes / 60);
    out.push_back('h');
    AppendTwoDigits(out, passedMinutes % 60);
    out.push_back('m');
}

// Keeps the countdown moving while the menu is open. With the canvas off it does nothing, and the
// next RefreshDinoSelectUI catches up because it reads the total minutes rather than counting
// events.
void DinoSelectUI::CheckIncomingPlayTime(int passedMinutesPlayed) {
    if (!scene_.uiManager->dinoCanvas->enabled || associatedDinosaur == nullptr) return;
    const Dinosaur& dinosaur = *associatedDinosaur;
    const DinoInfo& info = dinosaur.dinoInfo;
    if (info.unlockType != UnlockType::PlayTime || dinosaur.isUnlocked || eggAvailable) return;
    if (passedMinutesPlayed < info.unlockValue) {
        FormatPlayTimeString(info.unlockValue - passedMinutesPlayed, playTimeRemainingTMP->text);
        return;
    }
    SetEggAvailable();
    playTimeUnlockGO->SetActive(false);
}

void DinoSelectUI::SetEggAvailable() {
    TriggerEgg(true);
    questionMark->SetActive(false);
    // From here on RefreshDinoSelectUI and CheckIncomingPlayTime return early, so the egg is not
    // made ready a second time.
    eggAvailable = true;
    eggImage->color = associatedDinosaur->dinoInfo.eggSprite.shell;
    hatchButton->SetActive(true);
    // An egg that comes ready while a lesson has locked the menu stays locked with it.
    hatchButton->interactable = !isLocked_;
}

void DinoSelectUI::RefreshTutorialCompleteUI() {
    if (associatedDinosaur == nullptr || associatedDinosaur->dinoInfo.unlockType != UnlockType::PlayTime) return;
    playTimeUnlockGO->SetActive(true);
    unknownUnlockGO->SetActive(false);
}

void DinoSelectUI::ToggleInteractionStatus(bool isEnabled) {
    // Remembered as well as applied, because SetEggAvailable may show the hatch button later and
    // has to know whether the menu is locked.
    isLocked_ = !isEnabled;
    hatchButton->interactable = isEnabled;
    battleButton->interactable = isEnabled;
    infoButton->interactable = isEnabled;
    // The prestige button follows the lock only for a dinosaur that can prestige; otherwise its
    // state is left alone.
    if (associatedDinosaur != nullptr && associatedDinosaur->CanPrestige()) prestigeButton->interactable = isEnabled;
}

void DinoSelectUI::OnHatchButtonPressed() {
    // The menu may refuse to close, and then the press must change nothing: the egg keeps wobbling
    // and no egg scene is opened.
    if (!dinoUI->CanLeave()) return;
    TriggerEgg(false);
    dinoUI->HideDinoMenu(false);
    scene_.gameplayManager->Vibrate(0);
    // The false marks this as an ordinary egg, not the tutorial's.
    scene_.dinoManager->SpawnEgg(associatedDinosaur->dinoInfo.dinoType, false);
}

void DinoSelectUI::OnInfoButtonPressed() {
    scene_.audio.PlaySound("MiscUI", "Popup", 1.0f);
    dinoUI->infoScreen->SetUpInfoScreen(*associatedDinosaur);
    scene_.gameplayManager->Vibrate(0);
}

void DinoSelectUI::OnBattleButtonPressed() {
    scene_.audio.PlaySound("MiscUI", "BattleStart", 1.0f);
    scene_.musicManager->playlistController->ChangePlaylist(MusicManager::kBattlePlaylist);
    scene_.battleManager->SetupBattle(*associatedDinosaur, true);
    dinoUI->HideDinoMenu(false);
    scene_.gameplayManager->Vibrate(0);
}

void DinoSelectUI::OnPrestigeButtonPressed() {
    scene_.audio.PlaySound("MiscUI", "Popup", 1.0f);
    dinoUI->prestigeUI->SetupPrestigeOneMenu(*associatedDinosaur);
    scene_.gameplayManager->Vibrate(0);
}

void DinoSelectUI::TriggerEgg(bool isReady) {
    // Asking for the mood the egg is already in does nothing, so repeated calls neither restart
    // the swing nor stack a second tween on it.
    if (eggAnim.target == nullptr || eggAnim.isReady == isReady) return;
    eggAnim.isReady = isReady;
    // The old tween has to go before the angle is set, or its next step would overwrite the new
    // angle.
    scene_.tweens.Kill(eggAnim.wobble);
    eggAnim.target->localEulerAngles = glm::vec3(0.0f, 0.0f, isReady ? -kWobbleDegrees : 0.0f);
    if (!isReady) return;
    // Starting from -7 degrees and turning to +7 makes the swing even about upright. The yoyo loop
    // then runs it back and forth, 0.9 seconds for a full cycle, until the handle is killed.
    eggAnim.wobble = scene_.tweens.Rotate(*eggAnim.target, glm::vec3(0.0f, 0.0f, kWobbleDegrees), kWobbleSeconds,
                                          engine::Ease::InOutSine);
    scene_.tweens.SetLoops(eggAnim.wobble, -1, engine::LoopType::Yoyo);
}

void DinoSelectUI::WriteLevel(int passedLevel) { WriteLevelText(levelTMP->text, passedLevel); }

void DinoSelectUI::TweenSlider(engine::Slider& slider, float to) {
    // Two tweens on one slider would fight over its value, so the running one is dropped. The new
    // one starts from wherever the bar stands, which avoids a jump. The tween keeps a pointer to
    // the slider, so the slider must outlive it or have its tween killed.
    scene_.tweens.KillTarget(slider.Id());
    engine::Slider* target = &slider;
    scene_.tweens.Value(&slider, slider.value, to, kSliderSeconds,
                        [target](double value) { target->value = static_cast<float>(value); });
}

bool DinoSelectUI::IsTutorialComplete() const { return scene_.tutorialManager->IsTutorialComplete(); }

namespace {

// One ellipse or rounded box of a portrait, in body lengths as a figure part; `rimmed` ones get the outline.
struct PortraitPiece {
    // Offset and size are measured with y pointing up, as in the figure's own parts.
    FigurePart part;
    bool rimmed = true;
};

// The figure as the gym paints it, standing at rest, in the shapes a widget can draw: legs as thigh,
// shin and foot, a tail as its tapering band's sections, shaded parts over their shade, eyes glinting.
std::vector<PortraitPiece> PortraitPieces(const DinoFigure& figure) {
    const FigureProjection::Pose rest;  // unit 1 at the origin: screen pixels are body lengths, y down
    // The order matters: later pieces are painted over earlier ones, so a shade comes before its
    // lit part and an eye before its glint.
    std::vector<PortraitPiece> pieces;
    for (const FigurePart& part : figure.parts) {
        if (part.kind == FigurePartKind::Leg) {
            for (const FigurePart& piece : FigureProjection::LegPieces(part, rest)) pieces.push_back({piece, true});
            continue;
        }
        if (FigureProjection::IsBand(part)) {
            const FigureProjection::PlacedBand band = FigureProjection::PlaceTail(part, rest, 0.0f);
            // Neighbouring cross-sections of the band are joined in pairs, which gives one piece
            // fewer than there are sections.
            for (int i = 0; i + 1 < FigureProjection::kTailSections; ++i) {
                const glm::vec2 from = 0.5f * (band.left[i] + band.right[i]);
                const glm::vec2 to = 0.5f * (band.left[i + 1] + band.right[i + 1]);
                const glm::vec2 step{to.x - from.x, from.y - to.y};  // y up again
                FigurePart section = part;
                // Ellipses overlapping well into their neighbours read as one band.
                section.shape = FigurePartShape::Ellipse;
                // The band comes back with y down, so the midpoint's y is negated to match the
                // other parts. From (0, 0) to (-1, -0.5) on screen, the step is (-1, 0.5) and the
                // centre (-0.5, 0.25).
                section.offset = {0.5f * (from.x + to.x), -0.5f * (from.y + to.y)};
                // The length is 2.4 steps, so an ellipse reaches 1.2 steps either side of its
                // centre and passes the centre of an evenly spaced neighbour. The thickness is the
                // mean of the two end widths: 0.4 and 0.2 give 0.3.
                section.size = {2.4f * glm::length(step),
                                0.5f * (glm::distance(band.left[i], band.right[i]) +
                                        glm::distance(band.left[i + 1], band.right[i + 1]))};
                section.rotationDegrees = std::atan2(step.y, step.x) * 180.0f / 3.14159265f;
                pieces.push_back({section, true});
            }
            continue;
        }
        const bool shaded = part.kind == FigurePartKind::Body || part.kind == FigurePartKind::Head ||
                            part.kind == FigurePartKind::Neck || part.kind == FigurePartKind::Dome;
        if (!shaded) {
            pieces.push_back({part, true});
        } else {
            // The whole part in its shade, then its colour shrunk towards its own top (as the gym's).
            FigurePart shade = part;
            shade.color = engine::Darker(part.color, 0.84f);
            pieces.push_back({shade, true});
            FigurePart lit = part;
            lit.size *= 0.9f;
            const float radians = part.rotationDegrees * 3.14159265f / 180.0f;
            // Moves the lit copy along the part's own up direction by half the height it lost, so
            // the top edges meet and the shade shows below. For an unrotated part of height 2, the
            // copy is 1.8 high and rises 0.1: its top stays at 1.0 and its bottom sits at -0.8
            // against the shade's -1.0.
            lit.offset += glm::vec2{-std::sin(radians), std::cos(radians)} * (0.05f * part.size.y);
            // Not rimmed, since the shade beneath already supplies the outline.
            pieces.push_back({lit, false});
        }
        if (part.kind == FigurePartKind::Eye) {
            FigurePart glint = part;
            glint.shape = FigurePartShape::Ellipse;
            // Sized from the eye's shorter side, so the glint stays round and fits inside a narrow
            // eye.
            glint.size = glm::vec2(0.36f * std::min(part.size.x, part.size.y));
            glint.offset += glm::vec2{0.15f * part.size.x, 0.16f * part.size.y};
            glint.color = engine::Color::FromHex(0xffffff, 0.9f);
            pieces.push_back({glint, false});
        }
    }
    return pieces;
}

}  // namespace

// Built once when a portrait is shown, never per frame.
void DinoSelectUI::ShowPortrait(engine::Image& portrait, const DinoInfo& info) {
    const std::vector<PortraitPiece> pieces = PortraitPieces(info.figure);
    // The figure is fitted into the portrait's square, centred on its bounds.
    float left = 0.0f;
    // The bounds start at zero rather than at the first piece, so the figure's origin is always
    // inside them.
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    for (const PortraitPiece& piece : pieces) {
        const FigurePart& part = piece.part;
        // Half the longer side is used in both directions, so an ellipse stays within the bounds
        // however it is rotated. A piece of 2 by 1 reaches 1 each way.
        const float reach = 0.5f * std::max(part.size.x, part.size.y);
        left = std::min(left, part.offset.x - reach);
        right = std::max(right, part.offset.x + reach);
        bottom = std::min(bottom, part.offset.y - reach);
        top = std::max(top, part.offset.y + reach);
    }
    const float extent = std::max(right - left, top - bottom);
    // The remaining tenth is a margin, which leaves room for the outline, since that is added
    // after scaling.
    const float side = std::min(portrait.size.x, portrait.size.y) * 0.9f;
    // Bounds 5 wide and 4 high in a 200 by 240 portrait give a side of 180 and a scale of 36. A
    // figure with no extent falls back to 1 instead of dividing by zero.
    const float scale = extent > 0.0f ? side / extent : 1.0f;
    const glm::vec2 middle{(left + right) * 0.5f, (top + bottom) * 0.5f};

    // Children: every piece's outline first, then every piece's fill, so the outline rims the whole figure.
    const auto& children = portrait.Children();
    // The first half of the children are outlines and the second half fills: with 80 children,
    // piece 0 uses children 0 and 40. Pieces beyond the count are not drawn. The casts below are
    // unchecked, so the children must all be images.
    const std::size_t count = std::min<std::size_t>(children.size() / 2, kPortraitParts);
    for (std::size_t i = 0; i < count; ++i) {
        auto& outline = static_cast<engine::Image&>(*children[i]);
        auto& fill = static_cast<engine::Image&>(*children[count + i]);
        const bool used = i < pieces.size();
        // Images without a piece are switched off, so a portrait that showed a figure with more
        // pieces keeps none of them. The test of used comes first because pieces[i] does not exist
        // otherwise.
        outline.SetActive(used && pieces[i].rimmed);
        fill.SetActive(used);
        if (!used) continue;
        const FigurePart& part = pieces[i].part;
        const engine::Shape shape =
            part.shape == FigurePartShape::Box ? engine::Shape::RoundedRectangle : engine::Shape::Circle;
        // A triangle reads as a slim ellipse along its length at portrait size.
        const glm::vec2 size =
            part.shape == FigurePartShape::Triangle ? glm::vec2(part.size.x, part.size.y * 0.6f) : part.size;
        // The figure's y points up, the canvas's down.
        const glm::vec3 position((part.offset.x - middle.x) * scale, -(part.offset.y - middle.y) * scale, 0.0f);
        // Flipping the y axis also reverses the sense of rotation, hence the minus sign.
        const glm::vec3 rotation(0.0f, 0.0f, -part.rotationDegrees);
        for (engine::Image* image : {&outline, &fill}) {
            image->shape = shape;
            image->cornerRadius = 4.0f;
            image->localPosition = position;
            image->localEulerAngles = rotation;
        }
        fill.size = size * scale;
        fill.color = part.color;
        // Widened by 8 canvas units in all, 4 on each side. Adding this after scaling keeps the
        // rim equally thick for large and small figures.
        outline.size = size * scale + glm::vec2(2.0f * kPortraitOutline);
        outline.color = info.figure.outlineColor;
    }
}

}  // namespace tarvokan
