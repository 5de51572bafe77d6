#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/CameraShaker.h"
#include "engine/Clock.h"
#include "engine/DebugLog.h"
#include "engine/Event.h"
#include "engine/FramePhases.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/LocalNotifications.h"
#include "engine/ObjectPool.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/RigidBody.h"
#include "engine/PlaylistController.h"
#include "engine/Random.h"
#include "engine/SaveStore.h"
#include "engine/SceneObject.h"
#include "engine/Sequences.h"
#include "engine/Tweens.h"
#include "engine/UiEventSystem.h"
#include "engine/Widget.h"
#include "engine/WorldParticles.h"
#include "engine/Visibility.h"
#include "engine/WorldShape.h"
#include "battles/BattleScreens.h"
#include "content/GameContent.h"
#include "core/AwaySummary.h"
#include "core/WidgetPaths.h"
#include "services/AdProvider.h"
#include "services/AnalyticsSink.h"
#include "services/ServiceSettings.h"

namespace tarvokan {

class GameplayManager;
class SaveLoadManager;
class ResourceManager;
class GymManager;
class DinoManager;
class BattleManager;
class TutorialManager;
class UIManager;
class MusicManager;
class AnalyticsManager;
class ReviewPrompt;
class AttributionScript;
class TouchCameraController;
class AnalogClock;
class UIHealthBars;
class HitEffects;
class LevelUpPopup;
class XPPopup;
class BattleSelectUI;
class DialogueManager;
class AnimatedText;
class AdManager;
class SaveNoticeUI;
class Options;
class AwayCardUI;
class TopPanelCloser;
class FocusNavigator;
class Dinosaur;

// What the scene is given from outside: the platform's services.
struct SceneServices {
    engine::SaveStore& store;
    engine::Clock& clock;
    engine::Haptics& haptics;
    engine::LocalNotifications& notifications;
    AnalyticsSink& analytics;
    // The ad SDK; the desktop's shows house interstitials.
    AdProvider& ads;
    engine::DebugLog& log;
    engine::AudioManager& audio;
    const GameContent& content;
    const ServiceSettings settings;
    // The device's identifier for outside services: hashed for this game, never the raw machine id.
    const std::string deviceId;
    const std::uint64_t seed = 1;  // seeds the scene's random numbers: the same seed, the same run
};

// What a scene is built for: the game, or a showcase of a few figures on the engine alone, with no
// game managers, no save of its own and its own camera.
enum class SceneKind { Game, Showcase };

// The one game scene: owns every object, component and engine service of a run. The managers are
// reached through it, never through globals, so two scenes can live in one process. The platform's
// services it was given are its own members (scene.store, scene.clock, ...).
class Scene : public SceneServices {
public:
    explicit Scene(const SceneServices& services, SceneKind kind = SceneKind::Game);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Enables everything in build order, then lets the save manager start the game.
    void Start();
    // One frame: the clock moves on, then the frame's phases run as the builder registered them
    // (input, simulation, presentation, late, commit). The caller has written this frame's input
    // beforehand.
    void RunFrame(float unscaledDelta);
    // Before a frame is drawn: the presentation that is placed only for frames that are seen.
    void PrepareDraw();
    bool IsStarted() const { return started_; }
    // The battle camera while a battle shows, else the gym camera.
    engine::Camera* LiveCamera() const;
    // Whether the shape shows through the live camera (engine::IsShapeVisible). While the behaviours
    // update, the camera's view is taken once for all their checks: nothing in them moves a camera
    // (they run before the tweens and the shake).
    // With `bounds`, the shape's sphere is kept there while it stands still.
    bool IsShapeSeen(const engine::WorldShape& shape, engine::ShapeBounds* bounds = nullptr);

    // The application lifecycle, as the window reports it.
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();
    // Raised as each focus or pause change arrives, before the game hears it: a session recording keeps
    // them with their frame.
    enum class Lifecycle { FocusLost, FocusGained, Paused, Resumed };
    engine::Event<Lifecycle> OnLifecycle;

    const SceneKind kind;

    // Engine runtime of this scene. The registry comes first: it outlives every object.
    engine::ObjectRegistry registry;
    engine::Random random;
    engine::Input input;
    engine::TweenManager tweens;
    engine::SequenceRunner sequences;
    engine::ObjectPool pool;
    engine::PhysicsWorld physics;
    engine::LayerNames layers;
    engine::WorldShapes worldShapes;
    // The music; a sound backend plays what it names.
    engine::PlaylistController musicPlaylist;
    // Shakes whichever camera is live this frame.
    engine::CameraShaker cameraShaker{random};
    // Moving effects' bodies, stepped at a fixed rate; the world's particle emitters.
    engine::FixedStepWorld fixedStep;
    engine::WorldParticleSystems worldParticles;
    // The frame's work in its phases, registered once the scene is built.
    engine::FramePhases frame;
    // Components with per-frame work (animators, the small presentation components), in build order.
    std::vector<engine::Behaviour*> behaviours;
    // The behaviours' two passes: Update in the frame's simulation, LateUpdate in its late work.
    void UpdateBehaviours(float delta);
    void LateUpdateBehaviours(float delta);
    // A showcase draws these figures through its own camera.
    engine::Camera* showcaseCamera = nullptr;
    std::vector<Dinosaur*> showcaseDinosaurs;

    // The two trees: the 3D world and the user interface on the 1080 x 1920 canvas.
    std::unique_ptr<engine::SceneObject> world;
    std::unique_ptr<engine::Canvas> ui;
    std::unique_ptr<engine::UiEventSystem> uiEvents;
    WidgetPaths widgetPaths;

    // The scene singletons, set by the scene builder.
    GameplayManager* gameplayManager = nullptr;
    SaveLoadManager* saveLoadManager = nullptr;
    ResourceManager* resourceManager = nullptr;
    GymManager* gymManager = nullptr;
    DinoManager* dinoManager = nullptr;
    BattleManager* battleManager = nullptr;
    TutorialManager* tutorialManager = nullptr;
    DialogueManager* dialogueManager = nullptr;
    // The speech bubble's text, whose reveal runs once a frame.
    AnimatedText* animatedText = nullptr;
    AdManager* adManager = nullptr;
    UIManager* uiManager = nullptr;
    MusicManager* musicManager = nullptr;
    AnalyticsManager* analyticsManager = nullptr;
    ReviewPrompt* reviewPrompt = nullptr;
    AttributionScript* attributionScript = nullptr;
    TouchCameraController* touchCameraController = nullptr;
    UIHealthBars* healthBars = nullptr;
    // The gym's wall clock, which floating popups keep off.
    const AnalogClock* wallClock = nullptr;
    HitEffects* hitEffects = nullptr;
    // The strip that tells the player saving fails, checked once a frame.
    SaveNoticeUI* saveNoticeUI = nullptr;
    // The settings screen, with its gear in the header.
    Options* options = nullptr;
    // What this start's offline production gave, and the card that shows it once the tutorial is done.
    AwaySummary awaySummary;
    AwayCardUI* awayCardUI = nullptr;
    // Escape's answer: the top panel's own close control pressed.
    TopPanelCloser* topPanelCloser = nullptr;
    // A controller's focus; the front end drives it between frames.
    FocusNavigator* focusNavigator = nullptr;
    // What the battle flow shows goes through here; nothing is shown until the battle screens exist.
    NullBattleScreens nullBattleScreens;
    BattleScreens* battleScreens = &nullBattleScreens;
    // The battle selection panel; nothing in the game opens it yet.
    BattleSelectUI* battleSelectUI = nullptr;
    // Every pooled popup, in creation order; the late work of a frame moves the shown ones.
    std::vector<LevelUpPopup*> levelPopups;
    std::vector<XPPopup*> xpPopups;
    // Every particle effect of the UI, stepped once a frame.
    std::vector<engine::ParticleSystem*> particleSystems;

private:

    bool started_ = false;
    bool quit_ = false;
    // The view shared by the behaviours' visibility checks, of viewCamera_; none outside their update.
    bool sharingView_ = false;
    const engine::Camera* viewCamera_ = nullptr;
    engine::CameraView sharedView_;
};

}  // namespace tarvokan
