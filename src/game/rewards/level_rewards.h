#pragma once
// UiProgressReward: the level-reward track. Each player level fills a tenth of its bar; each
// step holds a reward (ItemLevelReward) that opens at its player level and is claimed once
// ("ClaimReward{level}", kept for good): gold, or a face or skin through the reward popup
// (NEW_LEVEL), gold instead when the item is owned.
//
// After a level-up ("LevelUpEvent" = the level held before it) the next level start opens the
// track with Tween(1): the bar fills from the old level to the new one in a second and the event
// is cleared. The steps come from assets/data/level_rewards.json (LevelRewardData).

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/data/types.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;
class UiProgressReward;

struct DataLevelRewardItem {
    int level = 0;
    TypeGift type = TypeGift::GOLD;
    int idType = 0;
    int coinReplace = 0;
};

struct LevelRewardData {
    std::vector<DataLevelRewardItem> listDataLevelReward;
    // [0] even level locked, [1] even level open, [2] odd level locked, [3] odd level open.
    std::vector<engine::Sprite> BgRewards;
    std::vector<engine::Sprite> BgLevels;      // [0] not passed, [1] passed
    std::vector<engine::Sprite> ClaimRewards;  // [0] claimable, [1] claimed
};

// The steps from JSON ({"listDataLevelReward": [{"level", "type", "idType", "coinReplace"}]});
// bad entries are skipped with one line each.
std::vector<DataLevelRewardItem> ParseLevelRewards(const nlohmann::json& j, std::string_view source);
std::vector<DataLevelRewardItem> LoadLevelRewards();

class ItemLevelReward : public engine::Component {
public:
    void OnCreate();
    void Init(const DataLevelRewardItem& item, UiProgressReward& screen);
    void OnClickBtnClaim();

    engine::Handle<engine::ui::Image> bg;
    engine::Handle<engine::ui::Image> icon;
    engine::Handle<engine::ui::Text> txtLevel;
    engine::Handle<engine::ui::Text> txtAmount;
    engine::Handle<engine::ui::Button> btnClaim;
    DataLevelRewardItem data;
    engine::Handle<game::UiProgressReward> UiProgressReward;

private:
    void ShowClaimed();
    bool bound_ = false;
};

class UiProgressReward : public UICanvas {
public:
    static constexpr float kStep = 0.1f;

    UiProgressReward();
    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;

    void Init();
    void InitTween();
    engine::Routine Tween(float duration);

    engine::Handle<engine::ui::Image> lvlProgress;
    std::vector<engine::Handle<engine::ui::Image>> lvlImages;
    std::vector<engine::Handle<ItemLevelReward>> items;
    engine::Handle<engine::ui::Button> btnBack;
    LevelRewardData DataLevelReward;

private:
    void SetSteps(int passedBelow);
};

void BuildUiProgressReward(engine::World& world, UiController& controller);

}  // namespace game
