/*
 * Keeps five settings in step between the flags held here, the panel's switches, the audio or game
 * state they control, and the save store. The flags record what is muted or disabled, so switches
 * and animator parameters get the inverse. StartScene loads stored flags and applies them; after
 * that each click flips a flag together with its effect, and closing the panel stores the result.
 * Because clicks flip rather than assign, flag and effect must agree beforehand.
 */
#include "core/Options.h"

#include <string>

#include "core/GameplayManager.h"
#include "core/Scene.h"

namespace tarvokan {

namespace {

constexpr std::string_view kSfxBus = "SFX";
// This key also marks whether settings were ever stored: without it, StartScene and ELoad treat
// the run as a first start and skip the other keys.
constexpr const char* kMusicKey = "isMusicMuted";
constexpr const char* kSoundKey = "isSoundMuted";
constexpr const char* kOption3Key = "isOption3Disabled";
constexpr const char* kOption4Key = "isOption4Disabled";
constexpr const char* kVibrationsKey = "isVibrationsDisabled";

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

Options::Options(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void Options::OnEnable() {
    if (optionsButton != nullptr) openSubscription_ = optionsButton->onClick.Subscribe([this] { EnableOptions(); });
    if (closeButton != nullptr) closeSubscription_ = closeButton->onClick.Subscribe([this] { CloseOptions(); });
    if (background != nullptr && closeButton != nullptr) {
        // A background press goes through the close button as a tap, so both ways of closing share
        // one path. The button is used at press time and must still exist then.
        backgroundSubscription_ =
            background->onClick.Subscribe([this] { scene_.uiEvents->PressAsTap(*closeButton); });
    }
    // A click has already flipped the switch's own state; the handler flips the setting to match, and
    // the parameter it sets then holds the switch there.
    if (music != nullptr) musicSubscription_ = music->onValueChanged.Subscribe([this](bool) { MuteMusic(); });
    if (sound != nullptr) soundSubscription_ = sound->onValueChanged.Subscribe([this](bool) { MuteSounds(); });
    if (option3 != nullptr) option3Subscription_ = option3->onValueChanged.Subscribe([this](bool) { ToggleOption3(); });
    if (option4 != nullptr) option4Subscription_ = option4->onValueChanged.Subscribe([this](bool) { ToggleOption4(); });
    if (vibrations != nullptr) {
        vibrationsSubscription_ = vibrations->onValueChanged.Subscribe([this](bool) { DisableVibrations(); });
    }
}

void Options::OnDisable() {
    openSubscription_.Reset();
    closeSubscription_.Reset();
    backgroundSubscription_.Reset();
    musicSubscription_.Reset();
    soundSubscription_.Reset();
    option3Subscription_.Reset();
    option4Subscription_.Reset();
    vibrationsSubscription_.Reset();
}

void Options::StartScene() {
    // Loading comes first because the switches, the detail text and the effects below are all
    // derived from the flags it fills.
    ELoad();
    if (!scene_.store.HasKey(kMusicKey)) {
        // A first start: nothing is applied, and every switch stays on.
        scene_.log.Write("settings: none stored yet, all on");
        return;
    }
    ShowSettingsOnSwitches();
    ShowRemindersDetail();
    // These two calls toggle instead of setting a state, so they rely on the music and the bus
    // being unmuted at this point. Running StartScene a second time with a stored mute would turn
    // the sound back on.
    if (isMusicMuted_) scene_.musicPlaylist.ToggleMute();
    if (isSoundMuted_) scene_.audio.ToggleBusMute(kSfxBus);
    GameplayManager& gameplay = *scene_.gameplayManager;
    if (isOption3Disabled_) gameplay.disableOption3 = true;
    if (isOption4Disabled_) gameplay.disableOption4 = true;
    if (isVibrationsDisabled_) gameplay.disableVibrations = true;
    LogSettings();
}

void Options::EnableOptions() {
    if (optionsCanvas == nullptr) return;
    optionsCanvas->SetActive(true);
    // Fetched before CheckToggles, which writes its parameters through this pointer. If it is
    // null, those writes are skipped.
    anima_ = optionsCanvas->GetComponent<engine::AnimatorParameters>();
    CheckToggles();
    scene_.audio.PlaySound("MiscUI", "Popup", 1.0f);
    if (panel != nullptr) {
        // Ends a pop left over from an earlier opening, so two scalings do not compete for the
        // panel. The new one starts at 0.9, and OutBack carries it slightly past full size before
        // it settles at 1.
        scene_.tweens.KillTarget(panel->Id());
        panel->localScale = glm::vec3(0.9f);
        scene_.tweens.Scale(*panel, glm::vec3(1.0f), kPopSeconds, engine::Ease::OutBack);
    }
}

void Options::CheckToggles() {
    SetParameter(kMusicParameter, !isMusicMuted_);
    SetParameter(kSoundsParameter, !isSoundMuted_);
    SetParameter(kOption3Parameter, !isOption3Disabled_);
    SetParameter(kOption4Parameter, !isOption4Disabled_);
    SetParameter(kVibrationsParameter, !isVibrationsDisabled_);
    // Fired after the five parameters are written, so the animator has the current settings when
    // it reacts.
    if (anima_ != nullptr) anima_->SetTrigger(kInitTrigger);
}

// Serves both directions, off and on: the flag and the playlist's mute flip together and stay
// matched as long as they matched before.
void Options::MuteMusic() {
    FlipSetting(isMusicMuted_, kMusicParameter);
    scene_.musicPlaylist.ToggleMute();
    AnswerClick("music", isMusicMuted_);
}

void Options::MuteSounds() {
    FlipSetting(isSoundMuted_, kSoundsParameter);
    scene_.audio.ToggleBusMute(kSfxBus);
    // The click is heard only when the sound comes back on: the muted bus plays it at volume 0.
    AnswerClick("sound effects", isSoundMuted_);
}

void Options::ToggleOption3() {
    FlipSetting(isOption3Disabled_, kOption3Parameter);
    GameplayManager& gameplay = *scene_.gameplayManager;
    // The game's flag is flipped, not copied from isOption3Disabled_, so the two must already be
    // equal. StartScene brings them together for stored settings.
    gameplay.disableOption3 = !gameplay.disableOption3;
    ShowRemindersDetail();
    AnswerClick("reminders", isOption3Disabled_);
}

void Options::ToggleOption4() {
    FlipSetting(isOption4Disabled_, kOption4Parameter);
    GameplayManager& gameplay = *scene_.gameplayManager;
    gameplay.disableOption4 = !gameplay.disableOption4;
    AnswerClick("pop-ups", isOption4Disabled_);
}

void Options::DisableVibrations() {
    FlipSetting(isVibrationsDisabled_, kVibrationsParameter);
    GameplayManager& gameplay = *scene_.gameplayManager;
    gameplay.disableVibrations = !gameplay.disableVibrations;
    // A sample of what was switched back on, straight to the device, between the log line and the click.
    AnswerClick("vibrations", isVibrationsDisabled_, !gameplay.disableVibrations);
}

// The reference is to one of the member flags, so the flip lasts. Switching a setting off turns
// disabled from false to true and sends false to the animator.
void Options::FlipSetting(bool& disabled, std::string_view parameter) {
    disabled = !disabled;
    SetParameter(parameter, !disabled);
}

void Options::AnswerClick(std::string_view what, bool disabled, bool buzz) {
    std::string line = "settings: ";
    line += what;
    line += disabled ? " off" : " on";
    scene_.log.Write(line);
    if (buzz) scene_.haptics.PlayImpact(engine::HapticKind::LightImpact);
    scene_.audio.PlaySound("MiscUI", "ClickPop", 1.0f);
}

void Options::CloseOptions() {
    if (optionsCanvas == nullptr) return;
    // Asked before the canvas is hidden. A close request on a panel that is not open makes no
    // sound but still saves.
    if (IsOpen()) scene_.audio.PlaySound("MiscUI", "PopupClose", 1.0f);
    // Finishes a pop still in progress, so the panel is not left at a partial scale when it is
    // hidden.
    if (panel != nullptr) scene_.tweens.CompleteTarget(panel->Id());
    optionsCanvas->SetActive(false);
    // The click handlers do not touch the store themselves; their changes are written to it here.
    ESave();
}

// Unscaled time keeps the switches moving even when game time is slowed or paused.
void Options::Update(float unscaledDelta) {
    if (!IsOpen()) return;
    for (engine::Toggle* toggle : {music, sound, option3, option4, vibrations}) {
        if (toggle != nullptr) toggle->Animate(unscaledDelta);
    }
}

void Options::ESave() {
    engine::SaveStore& store = scene_.store;
    store.SetBool(kMusicKey, isMusicMuted_);
    store.SetBool(kSoundKey, isSoundMuted_);
    store.SetBool(kOption3Key, isOption3Disabled_);
    store.SetBool(kOption4Key, isOption4Disabled_);
    store.SetBool(kVibrationsKey, isVibrationsDisabled_);
}

void Options::ELoad() {
    const engine::SaveStore& store = scene_.store;
    // With nothing stored, the flags keep the values they already have.
    if (!store.HasKey(kMusicKey)) return;
    // The false defaults mean that a key missing beside a stored music key reads as switched on.
    isMusicMuted_ = store.GetBool(kMusicKey, false);
    isSoundMuted_ = store.GetBool(kSoundKey, false);
    isOption3Disabled_ = store.GetBool(kOption3Key, false);
    isOption4Disabled_ = store.GetBool(kOption4Key, false);
    isVibrationsDisabled_ = store.GetBool(kVibrationsKey, false);
}

void Options::ShowSettingsOnSwitches() {
    const struct {
        engine::Toggle* toggle;
        bool on;
    } switches[] = {{music, !isMusicMuted_},
                    {sound, !isSoundMuted_},
                    {option3, !isOption3Disabled_},
                    {option4, !isOption4Disabled_},
                    {vibrations, !isVibrationsDisabled_}};
    for (const auto& entry : switches) {
        if (entry.toggle == nullptr) continue;
        // Set without notifying, because a notification would run the click handler and flip the
        // setting that was just loaded.
        entry.toggle->SetIsOnWithoutNotify(entry.on);
        // The knob is placed at once, since Animate is called only while the panel is open.
        entry.toggle->SnapKnob();
    }
}

void Options::ShowRemindersDetail() {
    if (remindersDetail != nullptr) remindersDetail->SetText(isOption3Disabled_ ? kRemindersOffText : kRemindersOnText);
}

void Options::SetParameter(std::string_view name, bool value) {
    // Without an animator the setting still changes; only its display on the panel is skipped.
    if (anima_ != nullptr) anima_->SetBool(name, value);
}

void Options::LogSettings() {
    // What is in force, read from the audio side and the game's flags rather than from the stored keys.
    const GameplayManager& gameplay = *scene_.gameplayManager;
    // With only the effects bus muted, the line reads "settings: music on, sound effects off,
    // reminders on, pop-ups on, vibrations on".
    std::string line = "settings: music ";
    line += OnOff(!scene_.musicPlaylist.IsMuted());
    line += ", sound effects ";
    line += OnOff(!scene_.audio.IsBusMuted(kSfxBus));
    line += ", reminders ";
    line += OnOff(!gameplay.disableOption3);
    line += ", pop-ups ";
    line += OnOff(!gameplay.disableOption4);
    line += ", vibrations ";
    line += OnOff(!gameplay.disableVibrations);
    scene_.log.Write(line);
}

}  // namespace tarvokan
