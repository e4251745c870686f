#pragma once
// Minimap: a small map of the whole arena with a dot for the player's head and one per bot's
// head. The arena's full width spans 391 map units measured from the map's centre, so a head
// at the arena's centre sits at the map's centre and one at x = mapSize / 2 sits 195.5 units to
// its right. The chests of the arena (Treasure) get square dots of their own.
//
// The dots take the colours of the player's palette (game/data/color_palette.h): selfDot for
// the player, botDot for the bots, chestDot for chests; MinimapCoop colours the bot dots by team:
// teammateDot for the player's teammates (bot i plays for team i mod 2), enemyDot for the others.
// A changed palette is picked up within ColorSettings::kPollFrames frames, in a match too.
//
// The chains are configured (playerMM, botMM with one dot per bot in botNode) or, when left
// empty, taken from the match at its start: the player's worm and every bot under the match's
// bot parent (in Coop taken in turn from the two team objects, so that bot i plays for team
// i mod 2). Missing dots are made from botDotSprite.

#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "game/data/color_palette.h"

namespace game {

class MassManager;

class LevelManager;
class MatchController;

class Minimap : public engine::Component {
public:
    static constexpr float kMapUnits = 391.0f;
    // The map's navy face under the dots (the floor shows through a little).
    static constexpr engine::Color kBackground{0x14 / 255.0f, 0x16 / 255.0f, 0x38 / 255.0f, 0.78f};
    // Chest dots kept at most (the chest spawner keeps fewer chests than this).
    static constexpr int kMaxChestDots = 8;

    void Start() override;
    // The dots follow the heads after everything moved this frame.
    void LateUpdate() override;

    // Where a head at `head` sits on the map, in map units from its centre (x right, y up).
    static engine::Vec2 MapPosition(engine::Vec3 head, float mapSize);

    engine::Handle<engine::ui::RectTransform> playerNode;
    std::vector<engine::Handle<engine::ui::RectTransform>> botNode;
    engine::Handle<LevelManager> levelManager;
    engine::Handle<MassManager> playerMM;
    std::vector<engine::Handle<MassManager>> botMM;
    // Picture and size of the dots made for bots, and of those made for chests.
    engine::Sprite botDotSprite;
    float botDotSize = 14;
    engine::Sprite chestDotSprite;
    float chestDotSize = 18;
    std::vector<engine::Handle<engine::ui::RectTransform>> chestNode;

    // Colours the dots from the palette (Start does it, and LateUpdate when the setting changes).
    void ApplyPalette(const ColorPalette& palette);

protected:
    // Finds the chains left unset and makes the missing dots.
    void CollectChains();
    MatchController* Match() const;
    float MapSize() const;
    // Called after new bot dots were made.
    virtual void DotsChanged() {}
    // The colour of bot dot `index`.
    virtual engine::Color BotDotColor(std::size_t index) const;
    const ColorPalette& CurrentPalette() const { return watch_.Palette(); }

private:
    void Place(engine::ui::RectTransform* node, const MassManager* chain, float mapSize) const;
    void PlaceChests(float mapSize);
    ColorSettings::Watch watch_;
};

class MinimapCoop : public Minimap {
public:
    void Start() override;
    // The palette's teammate colour for the bots of `playerTeam`, its enemy colour for the others.
    void ColorDots(int playerTeam);

protected:
    void DotsChanged() override;
    engine::Color BotDotColor(std::size_t index) const override;

private:
    int playerTeam_ = 0;
};

}  // namespace game
