#pragma once

#include <string>
#include <vector>

#include "core/AwaySummary.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// "While you were away": a card over the gym at a start that paid offline production after the
// tutorial, with the time away, the gold and health recovered counting up, and one row per owned
// dinosaur (its figure, "Lvl 4 -> 7", the experience it got). It only shows what the offline
// production reported in the scene's AwaySummary. One tap anywhere, or on Collect, closes it.
class AwayCardUI final : public engine::Component {
public:
    // A shorter absence is a restart, not a time away: the card would only get in the way.
    static constexpr double kMinSecondsAway = 60.0;
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kCountSeconds = 0.9f;  // the gold and health totals count up this long
    // Canvas units of the layout, which the builder and the opening share.
    static constexpr float kPanelWidth = 920.0f;
    static constexpr float kHeaderHeight = 330.0f;  // panel top to the first dinosaur row
    static constexpr float kRowHeight = 112.0f;  // canvas units a shown row adds to the card's height
    static constexpr float kFooterHeight = 210.0f;  // last row to the panel's bottom, the button inside

    // One dinosaur's row; the builder makes one for each roster entry, the opening shows the owned ones.
    struct Row {
        engine::Widget* group = nullptr;
        engine::Image* badge = nullptr;     // the circle behind the figure, in the rarity's colour
        engine::Image* portrait = nullptr;  // drawn by DinoSelectUI::ShowPortrait
        engine::Text* nameTMP = nullptr;
        engine::Text* experienceTMP = nullptr;
        engine::Text* levelTMP = nullptr;
    };

    AwayCardUI(engine::SceneObject& owner, Scene& scene);

    engine::Canvas* canvas = nullptr;
    // Full screen behind the panel: dims the gym and closes the card on a tap.
    engine::Button* background = nullptr;
    // The panel and all on it, for the pop as the card opens; rows and button are placed in it.
    engine::Widget* content = nullptr;
    engine::Image* panel = nullptr;
    // Hangs from the panel's top edge: the title, the time away and the two totals.
    engine::Widget* header = nullptr;
    engine::Text* timeTMP = nullptr;
    engine::Widget* goldGroup = nullptr;
    engine::Text* goldTMP = nullptr;
    engine::Widget* healthGroup = nullptr;
    engine::Text* healthTMP = nullptr;
    engine::Widget* rowsGroup = nullptr;
    engine::Button* closeButton = nullptr;
    std::vector<Row> rows;

    // Opens the card with the summary when it reports an absence of at least kMinSecondsAway that gave
    // something, after the tutorial. Returns whether it opened.
    bool ShowIfEarned(const AwaySummary& summary);
    bool IsOpen() const { return canvas != nullptr && canvas->enabled; }
    void Close();

    // "3h 12m", "2d 4h", "45m": the two largest units of an absence.
    static std::string FormatTimeAway(double seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Open(const AwaySummary& summary);
    void FillRow(Row& row, const AwayDinoGain& gain);
    void CountUp(engine::Text& text, double amount);
    void Layout(std::size_t shownRows, bool showHealth);

    Scene& scene_;
    std::string scratch_;
    engine::Subscription closeSubscription_;
    engine::Subscription backgroundSubscription_;
};

}  // namespace tarvokan
