#pragma once

#include <string_view>

#include "engine/AnimatorParameters.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// The settings screen: five switches (music, sound effects, reminders, pop-ups, vibrations) that take
// effect at once. It keeps its own keys in the store, read at start and written when the screen closes
// and when the game quits, never by the global save: a switch flipped in a game that is then killed
// keeps the stored value. Mutes are toggles on the audio side, so the flags here and the mute states
// there start in step (both unmuted) and only ever change together.
class Options final : public engine::Component {
public:
    // The animation controller's parameters the switches follow; "init" puts every knob in place.
    static constexpr std::string_view kMusicParameter = "Music";
    static constexpr std::string_view kSoundsParameter = "Sounds";
    static constexpr std::string_view kOption3Parameter = "Option3";
    static constexpr std::string_view kOption4Parameter = "Option4";
    static constexpr std::string_view kVibrationsParameter = "Vibrations";
    static constexpr std::string_view kInitTrigger = "init";
    static constexpr float kPopSeconds = 0.2f;  // the panel grows into place as the screen opens

    Options(engine::SceneObject& owner, Scene& scene);

    // The settings screen (the UI manager's optionsCanvas); its animation controller is a component on it.
    engine::Widget* optionsCanvas = nullptr;
    engine::Toggle* music = nullptr;
    engine::Toggle* sound = nullptr;
    // "Reminders": the three notifications scheduled when the game loses focus.
    engine::Toggle* option3 = nullptr;
    // "Pop-ups": the dinosaurs' stat popups and the income badge's animation.
    engine::Toggle* option4 = nullptr;
    engine::Toggle* vibrations = nullptr;
    // The gear in the header, shown from the first lesson on: the tutorial's darkening covers it where
    // a lesson needs the screen, and its press is never a tap for the guide's dialogue.
    engine::Button* optionsButton = nullptr;
    engine::Button* closeButton = nullptr;
    // The dimmed screen around the panel: a tap there presses the close button.
    engine::Button* background = nullptr;
    // The panel and all on it, for the pop as the screen opens; null: no pop.
    engine::Widget* panel = nullptr;
    // The line under "Reminders", which says whether any will come.
    engine::Text* remindersDetail = nullptr;
    static constexpr std::string_view kRemindersOnText = "Three notifications while you are away";
    static constexpr std::string_view kRemindersOffText = "None: no notifications while you are away";

    // Settings at start, before the save manager's start, so that what the load does (offline
    // level-ups, their popups and haptics) already hears them.
    void StartScene();

    void EnableOptions();
    void MuteMusic();
    void MuteSounds();
    void ToggleOption3();
    void ToggleOption4();
    void DisableVibrations();
    void CloseOptions();
    void OnApplicationQuit() { ESave(); }

    // The knobs' slide, with the unscaled frame time in seconds.
    void Update(float unscaledDelta);

    bool IsOpen() const { return optionsCanvas != nullptr && optionsCanvas->ActiveSelf(); }
    bool IsMusicMuted() const { return isMusicMuted_; }
    bool IsSoundMuted() const { return isSoundMuted_; }
    bool IsOption3Disabled() const { return isOption3Disabled_; }
    bool IsOption4Disabled() const { return isOption4Disabled_; }
    bool IsVibrationsDisabled() const { return isVibrationsDisabled_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckToggles();
    void ESave();
    void ELoad();
    // Sets the five switches to the settings, knobs in place, without their change handlers.
    void ShowSettingsOnSwitches();
    void SetParameter(std::string_view name, bool value);
    // A switch's click: the setting flips and the switch's parameter follows it.
    void FlipSetting(bool& disabled, std::string_view parameter);
    // Once the click's work is done: the log says what the switch now reads ("settings: music off"), the
    // device buzzes where asked, and the click sounds.
    void AnswerClick(std::string_view what, bool disabled, bool buzz = false);
    void ShowRemindersDetail();
    void LogSettings();

    Scene& scene_;
    bool isMusicMuted_ = false;
    bool isSoundMuted_ = false;
    bool isOption3Disabled_ = false;
    bool isOption4Disabled_ = false;
    bool isVibrationsDisabled_ = false;
    engine::AnimatorParameters* anima_ = nullptr;  // taken from optionsCanvas when the screen opens
    engine::Subscription openSubscription_;
    engine::Subscription closeSubscription_;
    engine::Subscription backgroundSubscription_;
    engine::Subscription musicSubscription_;
    engine::Subscription soundSubscription_;
    engine::Subscription option3Subscription_;
    engine::Subscription option4Subscription_;
    engine::Subscription vibrationsSubscription_;
};

}  // namespace tarvokan
