#include "game/scenes/start_scene.h"

#include "game/shop/shop_assets.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/floating_joystick.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/ads/ad_manager.h"
#include "game/ads/game_ads.h"
#include "game/ads/loading_start_manager.h"
#include "game/ads/max_mediation_controller.h"
#include "game/arena/arena_templates.h"
#include "game/arena/background_controller.h"
#include "game/audio_fx/game_sounds.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/level_progression.h"
#include "game/core/match_controller.h"
#include "game/core/pause_controller.h"
#include "game/hud/ui_art.h"
#include "game/match/match_pools.h"
#include "game/rewards/reward_screens.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/screens_setup.h"
#include "game/services/game_analytics.h"
#include "game/services/game_service.h"
#include "game/services/notification_manager.h"
#include "game/ui/game_screens.h"
#include "game/ui/menus/popup_rate_game.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/ui_controller.h"
#include "game/ui/waiting_canvas.h"
#include "game/worm/camera_controller.h"
#include "game/worm/player_controller.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {

engine::GameObject* BuildJoystick(engine::World& world) {
    using namespace ui_art;
    engine::GameObject* canvasObject = world.CreateGameObject("JoystickCanvas");
    engine::ui::RectTransform::Ensure(canvasObject);
    canvasObject->AddComponent<engine::ui::Canvas>()->sortingOrder = 1;
    // The stick covers the screen but catches no pointer itself: it steers with the pointers
    // that land on no UI.
    engine::ui::RectTransform* area = Fill(world, &canvasObject->transform(), "Movement");
    auto* base = Element(world, &area->transform(), "Background", {0, 0}, {0, 0}, {260, 260});
    base->pivot = {0.5f, 0.5f};
    AddImage(base, Sprite("joystick_base:220"))->raycastTarget = false;
    auto* knob = Element(world, &base->transform(), "Handle", {0.5f, 0.5f}, {0, 0}, {120, 120});
    AddImage(knob, Sprite("joystick_handle:110"))->raycastTarget = false;
    // The floating stick plus the boost fingers (second finger, right mouse button, Space, pad A).
    auto* stick = area->gameObject()->AddComponent<BoostJoystick>();
    stick->background = base;
    stick->handle = knob;
    return area->gameObject();
}

// The ad objects: the AdManager the game talks to and the mediation adapter it shows through,
// each pointing at the other. GameManager initialises them when it starts.
void BuildAds(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject("AdManager");
    auto* adapter = object->AddComponent<MaxMediationController>();
    adapter->TypeAdsUse = TypeAdsMax::Inter | TypeAdsMax::Banner | TypeAdsMax::Reward;
    auto* ads = object->AddComponent<AdManager>();
    ads->MaxMediation = adapter;
    adapter->adsManager = ads;
}

// The start-up loading screen over everything of the game (the shown ads draw above it): it
// asks for the first app-open ad, fills its bar, fades out and switches its cover off. The
// canvas object, with the LoadingStartManager, stays on for the whole run: it is the one that
// hears the game come back from the background and shows an app-open ad then.
void BuildLoadingStart(engine::World& world) {
    using namespace ui_art;
    engine::GameObject* canvasObject = world.CreateGameObject("LoadingStartCanvas");
    engine::ui::RectTransform::Ensure(canvasObject);
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = kLoadingStartSortingOrder;

    engine::ui::RectTransform* screen = Fill(world, &canvasObject->transform(), "LoadingStart");
    // The cover catches every pointer while it shows: nothing beneath it (Play, the lobby's
    // buttons) can be pressed through it.
    auto* group = screen->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    AddImage(screen, {}, engine::Color::FromRGBA8(0x14, 0x16, 0x38));
    // Opaque over the whole view: the lobby building beneath is not drawn until it fades.
    canvas->opaqueCover = group;
    AddText(Element(world, &screen->transform(), "Title", {0.5f, 0.38f}, {0, 0}, {1000, 180}), "WRIGGLE", 150,
            engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D));
    AddText(Element(world, &screen->transform(), "Subtitle", {0.5f, 0.46f}, {0, 0}, {1000, 110}), "A R E N A", 72,
            engine::Color::FromRGBA8(0xFF, 0xF6, 0xE5));
    auto* frame = Element(world, &screen->transform(), "Bar", {0.5f, 0.76f}, {0, 0}, {640, 44});
    AddImage(frame, Sprite("progress_frame:640:44"));
    engine::ui::Image* bar = AddImage(Fill(world, &frame->transform(), "Fill"), Sprite("progress_fill:640:44:yellow"));
    bar->type = engine::ui::ImageType::Filled;
    bar->fillMethod = engine::ui::FillMethod::Horizontal;
    bar->fillAmount = 0;

    auto* loading = canvasObject->AddComponent<LoadingStartManager>();
    loading->group = group;
    loading->imgLoading = bar;
    // The pools of the busiest level, so that no match builds its arena's items in front of the player.
    int mostBots = 0;
    for (const LevelConfig& level : Levels().levels) mostBots = std::max(mostBots, level.botCount);
    // First the popups built on their first use (the result screens' rating popup, the message
    // dialog, the waiting overlay): built now, hidden, they open later without building anything.
    auto pools = std::make_shared<ArenaPoolPrewarmer>(mostBots, kArenaFoodAmountBound);
    auto popupsBuilt = std::make_shared<bool>(false);
    loading->prewarm = [pools, popupsBuilt, &world](std::chrono::steady_clock::duration budget) {
        if (!*popupsBuilt) {
            *popupsBuilt = true;
            PopupRateGame::Instance();
            PopupDialogCanvas::Instance();
            WaitingCanvas::Instance();
            return false;
        }
        return pools->Step(world, budget);
    };
}

}  // namespace

GameManager* BuildStartScene(engine::World& world) {
    engine::GameObject* managerObject = world.CreateGameObject("GameManager");
    auto* gm = managerObject->AddComponent<GameManager>();
    // The one authority over pauses (ads, focus, the pause overlay, menus).
    auto* pause = managerObject->AddComponent<PauseController>();
    pause->playerHead = []() -> const engine::Transform* {
        LevelManager* level = LevelManager::SharedInstance();
        MatchController* match = level ? level->GetGameplayManager() : nullptr;
        WormManager* worm = match ? match->playerManager.Get() : nullptr;
        if (!worm || !worm->gameObject()->activeInHierarchy()) return nullptr;
        return worm->Head();
    };
    LevelProgression& progression = gm->LevelProgression();
    progression.bonusStartIndex = 1;
    progression.tutorialStartIndex = 3;
    progression.levelStartIndex = 4;
    progression.loopLevelMin = 5;
    progression.bonusStepInterstitial = {5};

    engine::GameObject* cameraObject = world.CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = kLobbyCameraSize;
    camera->backgroundColor = engine::Color::FromRGBA8(0x14, 0x16, 0x38);
    gm->MainCamera = cameraObject->AddComponent<CameraController>();

    gm->bgController = CreateBackgroundController(world);

    engine::GameObject* joystick = BuildJoystick(world);
    gm->uiController = CreateUiController(world, joystick);
    // The wardrobe's pictures go into the player data's lists before any screen shows an icon.
    FillWardrobeLists(gm->PlayerDataManager());
    BuildScreens(world, *gm->uiController.Get());

    BuildAds(world);
    // The cloud services (remote values, analytics) come up from their own object.
    world.CreateGameObject(std::string(GameService::singletonAttribute.Name))->AddComponent<GameService>();
    // The reminders: the channels and the open-app reminder, 24 hours ahead, at every start.
    world.CreateGameObject("NotificationManager")->AddComponent<NotificationManager>();
    BuildLoadingStart(world);

    // What follows the game's flow, in the order each report reaches it: the background, the
    // sound, the screens, the reward screens, the camera, the ads, the analytics.
    ConnectBackground(*gm);
    ConnectGameSounds(*gm);
    ConnectGameScreens(*gm);
    ConnectRewardScreens(*gm);
    ConnectCamera(*gm);
    ConnectGameAds(*gm);
    ConnectGameAnalytics(*gm);
    return gm;
}

}  // namespace game
