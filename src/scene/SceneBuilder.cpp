/*
 * Assembles the game's object tree in one pass and hands it to the caller as a unique_ptr. The
 * managers come first and leave their addresses in the Scene; the camera, the room, the battle
 * area and the screens then read those pointers without checking them, so the sequence in
 * BuildScene is a hard dependency. Widgets are linked in two ways: by pointers stored on the
 * component that drives them, and by path strings, which the Escape handling looks up once the
 * panels exist.
 */
#include "scene/SceneBuilder.h"
#include "ui/Shapes.h"

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "core/MusicManager.h"
#include "core/SaveLoadManager.h"
#include "core/TouchCameraController.h"
#include "dinosaurs/DinoManager.h"
#include "economy/ResourceManager.h"
#include "economy/ResourceUI.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "scene/AdCardBuilder.h"
#include "scene/AwayCardBuilder.h"
#include "scene/BattleAreaBuilder.h"
#include "scene/BattleScreenBuilder.h"
#include "scene/DinoMenuBuilder.h"
#include "scene/EggBuilder.h"
#include "scene/FocusBuilder.h"
#include "scene/FrameBuilder.h"
#include "scene/GymEquipmentBuilder.h"
#include "scene/GymRoomBuilder.h"
#include "scene/GymScreenBuilder.h"
#include "scene/OptionsBuilder.h"
#include "scene/Palette.h"
#include "scene/PopupBuilder.h"
#include "scene/RosterBuilder.h"
#include "scene/SaveNoticeBuilder.h"
#include "scene/TutorialBuilder.h"
#include "scene/UiBuilder.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/AttributionScript.h"
#include "services/MediationScript.h"
#include "services/RequestReview.h"
#include "services/ReviewPrompt.h"
#include "services/SocialScript.h"
#include "tutorial/TutorialManager.h"
#include "ui/Clicker.h"
#include "ui/TopPanelCloser.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

using engine::kCanvasHeight;
using engine::kCanvasWidth;

using engine::Color;
using engine::Shape;
using engine::TextAlign;
using glm::vec2;

// The nominal lower edge of the header. The panel behind it is built taller than this and shifted
// upwards, so changing the value moves the panel's lower edge but not the counters, whose
// positions are written out separately.
constexpr float kHeaderHeight = 170.0f;
constexpr int kClickerPreload = 8;

// Must run before the other builders. A component constructed here can rely on just those scene
// pointers that are assigned above it, so moving a block changes both what its constructor can
// reach and the subscription order.
void BuildManagers(Scene& scene) {
    engine::SceneObject& managers = scene.world->AddChild<engine::SceneObject>("GameManager");
    // Creation order is enable order, and so the order of every subscription.
    scene.saveLoadManager = &managers.AddComponent<SaveLoadManager>(scene);
    scene.analyticsManager = &managers.AddComponent<AnalyticsManager>(scene);
    scene.gameplayManager = &managers.AddComponent<GameplayManager>(scene);
    // Set before BuildGymCamera calls Awake on this manager, so the flag is already in place when
    // Awake runs.
    scene.gameplayManager->isSkippingEgg = scene.content.dinosaurs.startup.isSkippingEgg;
    managers.AddComponent<RequestReview>(scene);
    scene.resourceManager = &managers.AddComponent<ResourceManager>(scene);
    scene.uiManager = &managers.AddComponent<UIManager>(scene);
    // The game opens on the intro songs, which hand over to the gym music.
    scene.musicPlaylist.SetPlaylists(scene.content.music.playlists);
    scene.musicPlaylist.ChangePlaylist(MusicManager::kIntroPlaylist);
    // This component takes no scene, so the playlist and the log are handed to it as plain
    // pointers. They stay good after BuildScene returns, because the Scene lives on the heap and
    // moving its unique_ptr does not move the object.
    scene.musicManager = &managers.AddChild<engine::SceneObject>("MusicManager").AddComponent<MusicManager>();
    scene.musicManager->playlistController = &scene.musicPlaylist;
    scene.musicManager->log = &scene.log;

    engine::SceneObject& gymScene = scene.world->AddChild<engine::SceneObject>("GymScene");
    GymManager& gymManager = gymScene.AddComponent<GymManager>(scene);
    scene.gymManager = &gymManager;
    gymManager.maxGymTime = scene.content.gyms.maxGymTime;
    gymManager.maxDoubleSpeedTime = scene.content.gyms.maxDoubleSpeedTime;
    // Indexed by the numeric value of GymType, so the values must stay within 0 to 3. The
    // content's gym list is read with the same index and must therefore keep the enum's order. A
    // type left out of kAllGymTypes would leave a null in its slot, which the four named links
    // below would pass on to the manager.
    Gym* gyms[4] = {};
    for (GymType type : kAllGymTypes) {
        const int index = static_cast<int>(type);
        engine::SceneObject& gymObject = gymScene.AddChild<engine::SceneObject>(std::string(GymTypeName(type)) + "Gym");
        gyms[index] = &gymObject.AddComponent<Gym>(scene, scene.content.gyms.gyms[static_cast<std::size_t>(index)]);
    }
    gymManager.healthGym = gyms[static_cast<int>(GymType::Health)];
    gymManager.attackGym = gyms[static_cast<int>(GymType::Attack)];
    gymManager.specialGym = gyms[static_cast<int>(GymType::Special)];
    gymManager.incomeGym = gyms[static_cast<int>(GymType::Income)];
    BuildRoster(scene);

    engine::SceneObject& battleArea = scene.world->AddChild<engine::SceneObject>("BattleArea");
    scene.battleManager = &battleArea.AddComponent<BattleManager>(scene);

    engine::SceneObject& tutorial = scene.world->AddChild<engine::SceneObject>("Tutorial");
    scene.tutorialManager = &tutorial.AddComponent<TutorialManager>(scene);
    scene.tutorialManager->skipTutorial = scene.content.dinosaurs.startup.skipTutorial;

    engine::SceneObject& services = scene.world->AddChild<engine::SceneObject>("Services");
    scene.attributionScript = &services.AddComponent<AttributionScript>(scene);
    scene.adManager = &services.AddComponent<AdManager>(scene);
    // No pointer to this component or the next is stored in the scene here; they hang on the
    // Services object alone. Code that needs to reach them needs a link of its own.
    services.AddComponent<MediationScript>(scene);
    services.AddComponent<SocialScript>(scene);
}

// Splits the camera into two nodes: the holder carries the touch controller, and its child carries
// the fixed offset and tilt, so moving the holder keeps the viewing angle. From 12 up and 14 back,
// a tilt of 40 degrees meets the ground about 12 / tan 40 = 14.3 ahead, almost exactly at the
// holder's own position.
void BuildGymCamera(Scene& scene) {
    engine::SceneObject& cameraHolder = scene.world->AddChild<engine::SceneObject>("cameraHolder");
    scene.touchCameraController = &cameraHolder.AddComponent<TouchCameraController>(scene);
    engine::SceneObject& cameraObject = cameraHolder.AddChild<engine::SceneObject>("mainCam");
    cameraObject.localPosition = glm::vec3(0.0f, 12.0f, -14.0f);
    cameraObject.localEulerAngles = glm::vec3(40.0f, 0.0f, 0.0f);
    GameplayManager& gameplay = *scene.gameplayManager;
    gameplay.mainCam = &cameraObject.AddComponent<engine::Camera>();
    gameplay.cameraHolder = &cameraHolder;
    // Called by hand and last, because the manager was created before any camera existed. Calling
    // it earlier would run it without mainCam and cameraHolder.
    gameplay.Awake();
}

// Attaches ResourceUI to an empty node first and fills in its widget pointers as each widget is
// made. Siblings are drawn in the order they are added, so the panel has to precede the icons and
// counters that lie on it.
void BuildHeader(Scene& scene, UiBuilder& ui, UIManager& manager) {
    engine::Canvas& header = ui.AddScreenCanvas("headerCanvas", 10);
    manager.headerCanvas = &header;

    engine::SceneObject& hud = header.AddChild<engine::SceneObject>("resourceUI");
    ResourceUI& resourceUI = hud.AddComponent<ResourceUI>(scene);
    manager.resourceUI = &resourceUI;

    // The position is the centre, so the panel is centred at 85 - 12 = 73 and is 170 + 24 = 194
    // high: it runs from -24 to 170. The extra 24 lies above the canvas, which pushes the upper
    // rounded corners towards or past the edge, while the lower edge stays at the nominal height.
    engine::Image& panel =
        ui.AddImage(header, "headerCanvas.panel", vec2(kCanvasWidth / 2, kHeaderHeight / 2 - 12),
                    vec2(kCanvasWidth, kHeaderHeight + 24), Shape::RoundedRectangle, palette::kPanel);
    panel.cornerRadius = palette::kPanelCorner;
    resourceUI.headerPanel = &panel;

    ui.AddImage(header, "resourceUI.goldIcon", vec2(78.0f, 80.0f), vec2(92.0f, 92.0f), shapes::kCoin, palette::kIncome);
    engine::Text& gold =
        ui.AddText(header, "resourceUI.goldStashTMP", vec2(140.0f, 80.0f), vec2(400.0f, 90.0f), 64.0f, TextAlign::Left);
    // With the pivot at the middle of the left edge, x = 140 is where the count begins, and longer
    // numbers grow to the right. The coin is 92 wide around 78 and ends at 124, which leaves a gap
    // of 16.
    gold.pivot = vec2(0.0f, 0.5f);
    gold.text = "0";
    resourceUI.goldStashTMP = &gold;

    // Far enough left that a six-character count ("987.6k") still ends before the settings gear.
    ui.AddImage(header, "resourceUI.fossilIcon", vec2(680.0f, 80.0f), vec2(96.0f, 72.0f), shapes::kFossil,
                palette::kFossil);
    engine::Text& fossils = ui.AddText(header, "resourceUI.fossilStashTMP", vec2(734.0f, 80.0f), vec2(246.0f, 90.0f),
                                       64.0f, TextAlign::Left);
    fossils.pivot = vec2(0.0f, 0.5f);
    fossils.text = "0";
    resourceUI.fossilStashTMP = &fossils;

    // The income badge grows out of the gold coin at each payout and rests in the free middle of the
    // header row, between the two counters. Built last, so that nothing of the header covers it; the
    // experience row of the canvas drawn next lies below the header.
    engine::SceneObject& startPoint = header.AddChild<engine::SceneObject>("incomeStartPoint");
    // The same point as the coin's centre and the badge's starting position below. The three must
    // be changed together, or the badge will no longer appear to come out of the coin.
    startPoint.localPosition = glm::vec3(78.0f, 80.0f, 0.0f);
    engine::SceneObject& endPoint = header.AddChild<engine::SceneObject>("incomeEndPoint");
    endPoint.localPosition = glm::vec3(525.0f, 80.0f, 0.0f);
    resourceUI.incomeStartPoint = &startPoint;
    resourceUI.incomeEndPoint = &endPoint;

    engine::Image& badge = ui.AddImage(header, "resourceUI.incomeBadge", vec2(78.0f, 80.0f), vec2(220.0f, 84.0f),
                                       Shape::RoundedRectangle, palette::kIncome);
    // Half of the height of 84, which makes both ends of the badge full half circles.
    badge.cornerRadius = 42.0f;
    // Zero scale hides the badge and its children while they stay active, so growing the scale is
    // enough to show them.
    badge.localScale = glm::vec3(0.0f);
    // It slides out from the coin across the count to its place: over the count on purpose, for a moment.
    badge.layout.drawnOver = &gold;
    // Children are placed from the badge's centre. The coin spans -94 to -38, inside the badge's
    // left end at -110.
    ui.AddImage(badge, "resourceUI.incomeBadge.coin", vec2(-66.0f, 0.0f), vec2(56.0f, 56.0f), shapes::kCoin,
                palette::kIncome);
    engine::Text& income = ui.AddLeftText(badge, "resourceUI.goldIncomeTMP", vec2(-30.0f, 0.0f), vec2(130.0f, 70.0f), 48.0f);
    income.text = "+0";
    income.color = palette::kText;
    income.outlineWidth = 3.0f;
    resourceUI.goldIncomeTMP = &income;
}

// Registers a factory that the pool calls whenever it needs a new marker. The lambda outlives this
// call, so it holds its own copy of the builder, since the one in BuildUi is a local. The scene
// can be held by reference because it owns the pool. The counter is shared, so copies of the
// lambda continue one numbering instead of each starting again at 0.
void BuildClickerPool(Scene& scene, UiBuilder& ui, engine::Canvas& miscCanvas) {
    auto counter = std::make_shared<int>(0);
    scene.pool.RegisterItem(
        "Clicker", miscCanvas, kClickerPreload, [&scene, ui, counter](engine::SceneObject& storage) mutable -> engine::SceneObject& {
            // The cast is unchecked: the storage handed in by the pool must be a Widget, which is
            // why the pool is registered under a canvas.
            auto& parent = static_cast<engine::Widget&>(storage);
            // The number is read before it is raised, so the first marker is miscCanvas.Clicker0
            // and the second miscCanvas.Clicker1. Each keeps a path of its own.
            const std::string path = "miscCanvas.Clicker" + std::to_string((*counter)++);
            engine::Image& marker = ui.AddImage(parent, path, vec2(0.0f), vec2(120.0f, 120.0f), Shape::Circle,
                                                Color{1.0f, 1.0f, 1.0f, 0.0f});
            // The marker's canvas lies above the menus, so the marker and its ring must both let
            // the pointer through; otherwise a marker would swallow the next tap at the same spot.
            // The circle itself has zero alpha, and what the player sees is the ring.
            marker.SetBlocksPointer(false);
            marker.layout.passing = true;
            engine::Image& ring =
                ui.AddImage(marker, path + ".child", vec2(0.0f), vec2(120.0f, 120.0f), Shape::Ring, palette::kText);
            ring.thickness = 10.0f;
            ring.SetBlocksPointer(false);
            Clicker& clicker = marker.AddComponent<Clicker>(scene);
            clicker.child = &ring;
            // Handed over inactive, so that markers made in advance stay out of sight until they
            // are used.
            marker.SetActive(false);
            return marker;
        });
}

// Puts the component on the canvas and all visible parts under the overlay. Hiding the overlay
// therefore hides the whole prompt while the canvas and its component stay active. Order 50 keeps
// it above the menus at 20 and below the save notice at 60.
void BuildReviewPrompt(Scene& scene, UiBuilder& ui) {
    engine::Canvas& canvas = ui.AddScreenCanvas("reviewPrompt", 50);
    canvas.layout.modal = true;
    ReviewPrompt& prompt = canvas.AddComponent<ReviewPrompt>(scene);
    scene.reviewPrompt = &prompt;

    // This path and that of the not-now button are repeated in BuildTopPanelCloser, so a rename
    // has to be made in both places.
    engine::Image& overlay = ui.AddImage(canvas, "reviewPrompt.overlay", vec2(kCanvasWidth / 2, kCanvasHeight / 2),
                                         vec2(kCanvasWidth, kCanvasHeight), Shape::Rectangle, Color{0, 0, 0, 0.6f});
    engine::Image& panel = ui.AddImage(overlay, "reviewPrompt.overlay.panel", vec2(0.0f), vec2(860.0f, 560.0f),
                                       Shape::RoundedRectangle, palette::kPanel.WithAlpha(1.0f));
    panel.cornerRadius = palette::kPanelCorner;
    engine::Text& title =
        ui.AddText(panel, "reviewPrompt.overlay.panel.title", vec2(0.0f, -190.0f), vec2(780.0f, 80.0f), 56.0f);
    title.text = "Enjoying Tarvokan?";
    engine::Text& body =
        ui.AddText(panel, "reviewPrompt.overlay.panel.body", vec2(0.0f, -60.0f), vec2(780.0f, 120.0f), 40.0f);
    body.face = engine::FontFace::Condensed;
    body.text = "A rating helps the gym grow.";
    for (int star = 0; star < 5; ++star) {
        // The centres are -200, -100, 0, 100 and 200, symmetric about the panel's middle. Stars 80
        // wide leave gaps of 20.
        ui.AddImage(panel, "reviewPrompt.overlay.panel.star" + std::to_string(star),
                    vec2(-200.0f + 100.0f * static_cast<float>(star), 50.0f), vec2(80.0f, 80.0f), Shape::Star,
                    palette::kIncome);
    }
    engine::Button& rate = ui.AddButton(panel, "reviewPrompt.rateButton", vec2(180.0f, 190.0f), vec2(320.0f, 110.0f),
                                        palette::kActionButton, 28.0f);
    ui.AddText(rate, "reviewPrompt.rateButton.label", vec2(0.0f), vec2(300.0f, 100.0f), 48.0f).text = "Rate";
    engine::Button& notNow = ui.AddButton(panel, "reviewPrompt.notNowButton", vec2(-180.0f, 190.0f),
                                          vec2(320.0f, 110.0f), Color::FromHex(0x6c757d), 28.0f);
    ui.AddText(notNow, "reviewPrompt.notNowButton.label", vec2(0.0f), vec2(300.0f, 100.0f), 48.0f).text = "Not now";
    overlay.SetActive(false);
    prompt.overlay = &overlay;
    prompt.rateButton = &rate;
    prompt.notNowButton = &notNow;
}

// Canvases with a higher sort order lie on top: 0 for health in the world, 10 for the header and
// gym, 20 for the menus, 100 for the click effects. Among equal orders the one created later is
// drawn over the earlier, so the sequence of these calls matters as well as the numbers.
void BuildUi(Scene& scene) {
    UiBuilder ui(scene);
    UIManager& manager = *scene.uiManager;

    manager.InWorldHealthCanvas = &ui.AddScreenCanvas("InWorldHealthCanvas", 0);
    BuildHeader(scene, ui, manager);
    manager.expCanvas = &ui.AddScreenCanvas("expCanvas", 10);
    manager.gymCanvas = &ui.AddScreenCanvas("gymCanvas", 10);
    BuildGymScreen(scene, ui, manager, scene.content.gyms.gyms, scene.content.gyms.explanations);
    manager.dinoCanvas = &ui.AddScreenCanvas("dinoCanvas", 20);
    // The canvas alone is switched off. Its contents are still built next, so links and path
    // lookups find them while the menu is closed.
    manager.dinoCanvas->enabled = false;
    BuildDinoMenu(scene, ui, manager);
    manager.battleCanvas = &ui.AddScreenCanvas("battleCanvas", 20);
    manager.battleCanvas->enabled = false;
    BuildBattleScreen(scene, ui, manager);
    BuildOptions(scene, ui, manager);
    BuildAwayCard(scene, ui);
    BuildReviewPrompt(scene, ui);
    BuildSaveNotice(scene, ui);
    BuildAdCard(scene, ui);
    BuildFocusHighlight(scene, ui);
    engine::Canvas& misc = ui.AddScreenCanvas("miscCanvas", 100);
    manager.miscCanvas = &misc;
    BuildClickerPool(scene, ui, misc);
}

// The panels Escape closes, from the top down, each with its own close control.
void BuildTopPanelCloser(Scene& scene) {
    // Each row pairs a panel's path with its close button's path. The order matters where panels
    // nest: the prestige and info panels belong to dinoUI and are listed before it, so with one of
    // them open Escape closes that panel first and leaves the menu standing.
    static constexpr const char* kPanels[][2] = {
        {"adCard", "adCard.closeButton"},
        {"reviewPrompt.overlay", "reviewPrompt.notNowButton"},
        {"awayCard", "awayCard.closeButton"},
        {"optionsCanvas", "options.closeButton"},
        {"dinoUI.prestigeUI.prestigeContentGO", "dinoUI.prestigeUI.cancelButton"},
        {"dinoUI.infoScreen.infoContent", "dinoUI.infoScreen.cancelButton"},
        {"dinoUI", "dinoUI.backButton"},
    };
    TopPanelCloser& closer = scene.uiManager->Owner().AddChild<engine::SceneObject>("TopPanelCloser")
                                 .AddComponent<TopPanelCloser>(scene);
    scene.topPanelCloser = &closer;
    for (const auto& [panelPath, closePath] : kPanels) {
        const engine::Widget* panel = scene.widgetPaths.Find(panelPath);
        // The cast yields null for a missing widget and also for one that is not a Button. Such a
        // row is skipped without any message, so a mistyped or renamed path shows up just as a
        // panel that Escape no longer closes.
        auto* close = dynamic_cast<engine::Button*>(scene.widgetPaths.Find(closePath));
        if (panel != nullptr && close != nullptr) closer.AddPanel(*panel, *close);
    }
}

}  // namespace

// The order carries dependencies: BuildGymCamera needs gameplayManager, BuildUi needs uiManager,
// and BuildTopPanelCloser needs the finished widgets, since it searches for them by path. A new
// panel that Escape should close must be built before that call.
std::unique_ptr<Scene> BuildScene(const SceneServices& services) {
    auto scene = std::make_unique<Scene>(services);
    BuildManagers(*scene);
    BuildGymCamera(*scene);
    BuildGymRoom(*scene);
    BuildBattleArea(*scene);
    BuildUi(*scene);
    UiBuilder ui(*scene);
    BuildTutorial(*scene, ui);
    BuildRosterWidgets(*scene, ui);
    BuildGymRings(*scene, ui);
    BuildPopups(*scene, ui);
    BuildEggTemplate(*scene, ui);
    BuildTopPanelCloser(*scene);
    BuildGameFrame(*scene);
    return scene;
}

}  // namespace tarvokan
