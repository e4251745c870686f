#pragma once
// Minimap: a small map of the whole arena with a dot for the player's head and one per bot's
// head. The arena's full width spans 391 map units measured from the map's centre, so a head
// at the arena's centre sits at the map's centre and one at x = mapSize / 2 sits 195.5 units to
// its right. MinimapCoop colours the bot dots by team: green for the player's teammates (bot i
// plays for team i mod 2), red for the others.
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

namespace game {

class MassManager;

class LevelManager;
class MatchController;

class Minimap : public engine::Component {
public:
    static constexpr float kMapUnits = 391.0f;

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
    // Picture, size and colour of the dots made for bots.
    engine::Sprite botDotSprite;
    float botDotSize = 14;
    engine::Color botDotColor = engine::Color::White();

protected:
    // Finds the chains left unset and makes the missing dots.
    void CollectChains();
    MatchController* Match() const;
    float MapSize() const;
    // Called after new bot dots were made.
    virtual void DotsChanged() {}

private:
    void Place(engine::ui::RectTransform* node, const MassManager* chain, float mapSize) const;
};

class MinimapCoop : public Minimap {
public:
    static engine::Color TeammateColor() { return engine::Color::FromRGBA8(0x3C, 0xE0, 0x5A); }
    static engine::Color OpponentColor() { return engine::Color::FromRGBA8(0xFF, 0x45, 0x45); }

    void Start() override;
    // Green for the bots of `playerTeam`, red for the others.
    void ColorDots(int playerTeam);

protected:
    void DotsChanged() override;
};

}  // namespace game
