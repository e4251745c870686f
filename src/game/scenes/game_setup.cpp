/*
 * Prepares a world for play by registering the templates, setting the build list and loading the
 * start scene, in that order.
 */
#include "game/scenes/game_setup.h"

#include "engine/world.h"
#include "game/arena/arena_templates.h"
#include "game/audio_fx/sound_manager.h"
#include "game/scenes/build_list.h"
#include "game/scenes/mode_templates.h"
#include "game/services/game_service.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/waiting_canvas.h"
#include "game/worm/worm_template.h"

namespace game {

void RegisterGameTemplates(engine::World& world) {
    RegisterModeTemplates(world);
    RegisterPopupDialogTemplate(world);
    RegisterWaitingCanvasTemplate(world);
    RegisterSoundManagerTemplate(world);
    RegisterWormTemplates(world);
    RegisterArenaTemplates(world);
    GameService::RegisterTemplate(world.templates());
}

void SetUpGame(engine::World& world) {
    RegisterGameTemplates(world);
    world.scenes().SetBuildList(MakeBuildList());
    // Comes last, since the scene index refers to the build list and the scene's objects may need
    // the templates.
    world.scenes().LoadScene(kStartScene);
}

}  // namespace game
