#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Dinosaur;
class DinoSelectUI;
class PrestigeUI;
class InfoScreen;

// The dinosaur menu: a panel that slides over the gym with one entry per roster dinosaur, the gym's
// button that opens it with its two badges, the prestige-all button and the switches the tutorial uses.
// The component sits on the panel's own node, which is what slides.
class DinoUI final : public engine::Component {
public:
    static constexpr float kSlideSeconds = 0.25f;

    DinoUI(engine::SceneObject& owner, Scene& scene);

    engine::Canvas* dinoCanvas = nullptr;
    engine::SceneObject* dinoUIStartPoint = nullptr;
    engine::Button* dinoButton = nullptr;
    // The menu button's badges: some dinosaur can be prestiged; some egg can be hatched.
    engine::Widget* prestigeReadyGO = nullptr;
    engine::Widget* eggReadyGO = nullptr;
    engine::Button* prestigeAllGO = nullptr;
    engine::Widget* scrollRectContentTrans = nullptr;
    std::vector<DinoSelectUI*> dinoSelectUIs;
    PrestigeUI* prestigeUI = nullptr;
    InfoScreen* infoScreen = nullptr;
    engine::ScrollView* dinoScrollRect = nullptr;
    int numPrestigesReady = 0;  // dinosaurs at their last level, ready to prestige
    bool isTutorialActive = false;
    engine::Button* backButton = nullptr;
    // Where the list's content rests when scrolled to the top, in the scroll view's coordinates.
    float contentTop = 0.0f;

    void SetupDinoUI(const std::vector<Dinosaur*>& availableDinosaurs);
    void ShowDinoMenu();
    void HideDinoMenu(bool showMainCam);
    void OnBackButtonPressed() { HideDinoMenu(true); }
    void AddPrestige();
    void RemovePrestige();
    int NumReadyToPrestige() const { return numPrestigesReady; }
    void ToggleEggIcon(bool isReady);
    void RefreshTutorialCompleteUI();
    void ToggleScrollRect(bool isEnabled);
    // Back to the top of the list, where the first entries show.
    void ScrollToFirstEntries();
    void ToggleDinoSelectInteractivity(bool isEnabled);
    void ToggleTutorialActive(bool isEnabled) { isTutorialActive = isEnabled; }
    bool IsShown() const;
    // The opening slide has ended and no closing slide has begun.
    bool IsFullyOpen() const { return isFullyOpen_; }
    // The info or prestige screen is open over the menu.
    bool HasScreenOpen() const;
    // Nothing holds the player in the menu: a lesson pointing into it keeps it open.
    bool CanLeave() const;

    // Places the list's content at the scroll position, kept inside the list; once per frame.
    void Update();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FinishOpening();
    void FinishClosing(bool showMainCam);

    Scene& scene_;
    bool isFullyOpen_ = false;
    engine::Subscription menuButtonSubscription_;
    engine::Subscription backButtonSubscription_;
    engine::Subscription prestigeAllSubscription_;
};

}  // namespace tarvokan
