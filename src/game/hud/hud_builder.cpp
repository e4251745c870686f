/*
 * Builds the in-match interface as objects under the level canvas: first a ranking or team panel,
 * then the minimap, then the column of power-up bars. The mode picks the board, and the board's
 * height decides where the bars begin. Each builder lays out rectangles, adds the component that
 * will drive them and hands it the texts and images it has to change. The match receives the board
 * and the bar manager, and its booster and death events are wired to the bars. The pictures placed
 * here are not raycast targets, so they don't catch pointer hits.
 */
#include "game/hud/hud_builder.h"

#include <array>
#include <string>

#include "content/art/canvas.h"
#include "content/art/color.h"
#include "engine/render/texture.h"
#include "engine/ui/selectable.h"
#include "game/hud/booster_progress.h"
#include "game/hud/coin_board.h"
#include "game/hud/minimap.h"
#include "game/hud/score_board.h"
#include "game/hud/team_progress.h"
#include "game/hud/ui_art.h"
#include "game/match/gameplay_modes.h"

namespace game {

namespace {

using namespace ui_art;
using engine::Color;
using engine::Vec2;
using engine::ui::TextAnchor;

// The board sits under the strip the screens' top bar takes when it shows.
constexpr Vec2 kMargin{24, 190};
// Less the padding on both sides, the text area is 600 - 72 = 528 wide and 330 - 52 = 278 high.
constexpr Vec2 kBoardSize{600, 330};
// The board's text keeps clear of the panel's rim on every side.
constexpr Vec2 kBoardPadding{36, 26};
constexpr float kMapSide = 260;       // on screen
// The map ends at 190 + 260 = 450, which leaves 20 above the timer at hud_layout::kTimerOffset
// (470). Moving or enlarging the map means moving the timer too.
constexpr Vec2 kMapOffset{-36, 190};  // under the coin counter
constexpr float kBarWidth = 340, kBarHeight = 64;

const Color kInk = Color::FromRGBA8(0xFF, 0xFF, 0xFF);

// A picture drawn here once and shared through its texture name.
template <class Draw>
engine::Sprite DrawnSprite(const std::string& name, int w, int h, Draw draw) {
    // The name is the cache key: once it is known, the size and the drawing function are ignored.
    // A changed picture therefore needs a changed name, as the size in "hud:dot:32" shows.
    if (engine::TextureId known = engine::Textures::Find(name)) return engine::Sprite::FromTexture(known);
    engine::Image image(w, h);
    content::art::Canvas canvas(image);
    draw(canvas);
    return engine::Sprite::FromImage(std::move(image), name);
}

// A white dot with a dark rim (tinted per dot).
engine::Sprite DotSprite() {
    return DrawnSprite("hud:dot:32", 32, 32, [](content::art::Canvas& c) {
        // The dark disc goes first and the white one covers all but its outer 14.5 - 11.5 = 3
        // pixels, which remain as the rim.
        c.FillCircle({16, 16}, 14.5f, content::art::Rgb(0x141638, 0.85f));
        c.FillCircle({16, 16}, 11.5f, content::art::Rgb(0xFFFFFF));
    });
}

// The arena seen from above: a navy square with a faint grid and a bright rim.
engine::Sprite MapSprite() {
    return DrawnSprite("hud:minimap:256", 256, 256, [](content::art::Canvas& c) {
        const content::art::Rect all = content::art::Rect::FromSize(2, 2, 252, 252);
        c.FillRoundedRect(all, 22, content::art::Rgb(0x141638, 0.78f));
        for (int i = 1; i < 4; ++i) {
            // The lines fall on the quarters of the 252-pixel square that starts at 2: 65, 128 and
            // 191.
            const float p = 2 + 252.0f * static_cast<float>(i) / 4;
            c.Line({p, 10}, {p, 246}, 1.5f, content::art::Rgb(0x8C92FF, 0.22f));
            c.Line({10, p}, {246, p}, 1.5f, content::art::Rgb(0x8C92FF, 0.22f));
        }
        // The rim is drawn last so that it lies over the fill.
        c.StrokeRoundedRect(all.Inset(2), 20, 4, content::art::Rgb(0x8C92FF, 0.85f));
    });
}

// A small rounded dark pill (the panel pictures start at 84 pixels; this one slices at 18).
engine::Sprite SmallPill() { return Sprite("panel:dark:120:96:18", Border(content::art::PanelSlices(18))); }

engine::ui::RectTransform* DarkPanel(engine::World& w, engine::Transform* parent, const std::string& name, Vec2 anchor,
                                     Vec2 offset, Vec2 size) {
    // The rectangle is returned, not the image, because callers hang their content and board
    // component on it. The sizes cut to whole numbers are for choosing the picture; the rectangle
    // keeps the size as given.
    auto* panel = Element(w, parent, name, anchor, offset, size);
    AddImage(panel, PanelSprite("dark", static_cast<int>(size.x), static_cast<int>(size.y)), Color(1, 1, 1, 0.9f), true)
        ->raycastTarget = false;
    return panel;
}

// One column of the board: the names from the left edge, the numbers against the right one.
engine::ui::Text* Column(engine::World& w, engine::Transform* parent, const std::string& name, TextAnchor alignment) {
    const bool right = alignment == TextAnchor::UpperRight;
    const float height = kBoardSize.y - 2 * kBoardPadding.y;
    // The number column hangs from the panel's right edge, 36 in and 200 wide, while the names get
    // the full inner width of 528. The two overlap, and their opposite alignments keep the texts
    // apart.
    auto* rect = right ? Element(w, parent, name, {1, 0}, {-kBoardPadding.x, kBoardPadding.y}, {200, height})
                       : Element(w, parent, name, {0, 0}, kBoardPadding, {kBoardSize.x - 2 * kBoardPadding.x, height});
    engine::ui::Text* text = AddText(rect, "", 28, kInk, false, alignment);
    // Entry n must be on the same row in both columns. A wrapped name would take two rows and push
    // the later names out of step with their numbers; the shared font size and line spacing serve
    // the same end.
    text->wrap = false;
    text->lineSpacing = 1.12f;
    return text;
}

// Both rankings use the same panel and columns and differ in the component added and in the field
// that takes the numbers. The board is returned as a LeaderBoard, so the caller can treat the
// kinds alike.
LeaderBoard* BuildRanking(engine::World& w, engine::Transform* canvas, bool coins) {
    auto* panel = DarkPanel(w, canvas, "Board", {0, 0}, kMargin, kBoardSize);
    engine::ui::Text* names = Column(w, &panel->transform(), "Names", TextAnchor::UpperLeft);
    engine::ui::Text* values = Column(w, &panel->transform(), "Values", TextAnchor::UpperRight);
    if (coins) {
        auto* board = panel->gameObject()->AddComponent<CoinBoard>();
        board->nameBoard = names;
        board->coinBoard = values;
        return board;
    }
    auto* board = panel->gameObject()->AddComponent<ScoreBoard>();
    board->nameBoard = names;
    board->scoreBoard = values;
    return board;
}

LeaderBoard* BuildTeamPanel(engine::World& w, engine::Transform* canvas) {
    // BuildMatchHud repeats the height 276 to place the bars under this panel, so change both
    // together. The lowest content, the player's line, ends at 150 + 108 = 258.
    auto* panel = DarkPanel(w, canvas, "TeamProgress", {0, 0}, kMargin, {kBoardSize.x, 276});
    auto* board = panel->gameObject()->AddComponent<TeamProgress>();
    // Builds one team's label and bar with its top at y and returns the two parts the board has to
    // update.
    auto row = [&](const char* name, const char* label, float y) {
        engine::ui::Text* text =
            AddText(Element(w, &panel->transform(), std::string(name) + "Text", {0, 0}, {22, y}, {170, 52}), label, 28,
                    kInk, true, TextAnchor::MiddleLeft);
        text->wrap = false;
        // The text is 52 high and the track 36, so moving the track down by 8 centres it on the
        // label.
        auto* track = Element(w, &panel->transform(), std::string(name) + "Track", {0, 0}, {196, y + 8}, {380, 36});
        AddImage(track, Sprite("progress_frame:360:36"))->raycastTarget = false;
        // The fill is 8 smaller than the track each way, which leaves a 4-unit frame visible all
        // round: 4 + 372 + 4 = 380.
        auto* fillRect = Element(w, &track->transform(), "Fill", {0, 0.5f}, {4, 0}, {372, 28});
        engine::ui::Image* fill = AddImage(fillRect, Sprite("progress_fill:320:36"));
        // With the Filled type, fillAmount sets how much of the picture shows, so the bar can grow
        // without its rectangle being resized.
        fill->type = engine::ui::ImageType::Filled;
        fill->fillAmount = 0;
        fill->raycastTarget = false;
        return std::pair{text, fill};
    };
    auto [aText, aFill] = row("TeamA", "Your team", 18);
    auto [bText, bFill] = row("TeamB", "Rivals", 80);
    board->TeamAText = aText;
    board->TeamAProgress = aFill;
    board->TeamBText = bText;
    board->TeamBProgress = bFill;
    board->defaultBarSprites = {Sprite("progress_fill:320:36:blue"), Sprite("progress_fill:320:36:red")};
    // The player's line: name, score and share of the team's points.
    auto* line = Element(w, &panel->transform(), "Player", {0, 0}, {16, 150}, {kBoardSize.x - 32, 108});
    AddImage(line, PanelSprite("teal", static_cast<int>(kBoardSize.x - 32), 108), Color(1, 1, 1, 0.55f), true)
        ->raycastTarget = false;
    board->TxtPlayerName = AddText(Element(w, &line->transform(), "Name", {0, 0}, {18, 6}, {300, 50}), "", 32,
                                   Color::FromRGBA8(0xFF, 0xE6, 0x00), true, TextAnchor::MiddleLeft);
    // The name hangs from the top of the line and the score from its bottom. Together they use the
    // whole height, 6 + 50 + 46 + 6 = 108, so a taller text in either would overlap the other.
    board->TxtPlayerScore = AddText(Element(w, &line->transform(), "Score", {0, 1}, {18, -6}, {300, 46}), "0", 30, kInk,
                                    false, TextAnchor::MiddleLeft);
    board->TxtPlayerPercentage = AddText(Element(w, &line->transform(), "Percentage", {1, 0.5f}, {-18, 0}, {180, 70}),
                                         " 0.0%", 44, kInk, true, TextAnchor::MiddleRight);
    for (auto* text : {board->TxtPlayerName.Get(), board->TxtPlayerScore.Get()}) text->wrap = false;
    return board;
}

void BuildMinimap(engine::World& w, engine::Transform* canvas, bool coop) {
    // The map is laid out in map units (391 across) and scaled to its size on screen.
    auto* frame = Element(w, canvas, "Minimap", {1, 0}, kMapOffset, {kMapSide, kMapSide});
    AddImage(frame, MapSprite())->raycastTarget = false;
    auto* map = Element(w, &frame->transform(), "Map", {0.5f, 0.5f}, {0, 0}, {Minimap::kMapUnits, Minimap::kMapUnits});
    // 260 / 391 is about 0.66, so sizes below are in map units and look smaller on screen: the
    // player's 34 becomes about 23 and a bot's 22 about 15.
    const float scale = kMapSide / Minimap::kMapUnits;
    map->transform().SetLocalScale({scale, scale, 1});
    // Both kinds are handled through the base class, so the dot settings below apply to the Coop
    // map as well.
    Minimap* minimap = coop ? map->gameObject()->AddComponent<MinimapCoop>()
                            : map->gameObject()->AddComponent<Minimap>();
    auto* player = Element(w, &map->transform(), "Player", {0.5f, 0.5f}, {0, 0}, {34, 34});
    // With the pivot in its middle, the dot is centred on the point it is placed at instead of
    // touching it with a corner.
    player->pivot = {0.5f, 0.5f};
    AddImage(player, DotSprite(), Color::FromRGBA8(0xFF, 0xE6, 0x00))->raycastTarget = false;
    minimap->playerNode = player;
    minimap->botDotSprite = DotSprite();
    minimap->botDotSize = 22;
    minimap->botDotColor = Color::FromRGBA8(0xF4, 0xF4, 0xFF);
}

// What sets one bar apart from the next: the slot it fills, the full name of its icon, and the
// colour ending added to the fill picture's name.
struct BarLook {
    BoosterType type;
    const char* icon;
    const char* fill;
};

void BuildBoosterBars(engine::World& w, engine::Transform* canvas, GameplayManager& match, float top) {
    // The column has room for five bars with their gaps, 5 × (64 + 12) = 380. Its top comes from
    // the caller, since the board above varies in height.
    auto* column = Element(w, canvas, "BoosterBars", {0, 0}, {kMargin.x, top}, {kBarWidth, 5 * (kBarHeight + 12)});
    auto* manager = column->gameObject()->AddComponent<BoosterProgressManager>();
    manager->stackTop = 0;
    // A spacing above 0 switches on the manager's stacking; each bar takes 64 + 12 = 76.
    manager->stackSpacing = kBarHeight + 12;
    // Longer has no entry, so its slot in UiBoostItems stays empty and ActivateBooster shows
    // nothing for it.
    const std::array<BarLook, 5> looks{{{BoosterType::Speed, "powerup:speed:96", "orange"},
                                        {BoosterType::Magnet, "powerup:magnet:96", "red"},
                                        {BoosterType::Zoom, "powerup:zoom:96", "blue"},
                                        {BoosterType::Score, "powerup:x2:96", "yellow"},
                                        {BoosterType::Invicibility, "shield:192", "purple"}}};
    for (const BarLook& look : looks) {
        const int index = static_cast<int>(look.type);
        // All bars are created at the same spot; the manager's LateUpdate moves the shown ones to
        // their places in the column.
        auto* bar =
            Element(w, &column->transform(), "Bar" + std::to_string(index), {0, 0}, {0, 0}, {kBarWidth, kBarHeight});
        AddImage(Element(w, &bar->transform(), "Back", {0, 0.5f}, {24, 0}, {kBarWidth - 24, 44}), SmallPill(),
                 Color(1, 1, 1, 0.85f), true)
            ->raycastTarget = false;
        // The track runs from 76, clear of the 64-wide icon, to 76 + 244 = 320, which is 20 short
        // of the pill's right end. The fill inside it leaves 3 on each side: 3 + 238 + 3 = 244.
        auto* track = Element(w, &bar->transform(), "Track", {0, 0.5f}, {76, 0}, {kBarWidth - 96, 28});
        AddImage(track, Sprite("progress_frame:240:28"))->raycastTarget = false;
        engine::ui::Image* fill =
            AddImage(Element(w, &track->transform(), "Fill", {0, 0.5f}, {3, 0}, {kBarWidth - 102, 22}),
                     Sprite(std::string("progress_fill:240:28:") + look.fill));
        fill->type = engine::ui::ImageType::Filled;
        fill->raycastTarget = false;
        // The icon is added after the pill, whose left end starts at 24 and so reaches under it.
        AddImage(Element(w, &bar->transform(), "Icon", {0, 0.5f}, {0, 0}, {kBarHeight, kBarHeight}), Sprite(look.icon))
            ->raycastTarget = false;
        auto* item = bar->gameObject()->AddComponent<UIBoostItem>();
        item->progress = fill;
        // The slot has to be the enum value, because ActivateBooster uses that value as its index;
        // the order of the looks is free.
        manager->UiBoostItems[static_cast<std::size_t>(index)] = item;
        // Bars start hidden, and Reset activates one when its power-up is picked up.
        bar->gameObject()->SetActive(false);
    }
    match.BoosterProgressManager = manager;
    // The player's worm reports its power-ups and its death to the match; the bars follow.
    MatchController* owner = &match;
    match.OnPlayerBooster.Subscribe(
        [owner](BoosterType bt) {
            // The manager is fetched from the match at each event and tested, so an event that
            // comes when there is none does nothing.
            if (BoosterProgressManager* bars = owner->BoosterProgressManager.Get()) bars->ActivateBooster(bt);
        },
        manager);
    match.OnPlayerDied.Subscribe(
        [owner] {
            if (BoosterProgressManager* bars = owner->BoosterProgressManager.Get()) bars->HideAll();
        },
        manager);
}

}  // namespace

void BuildMatchHud(engine::World& world, engine::Transform* levelCanvas, GameplayManager& match, GameplayMode mode) {
    LeaderBoard* board = nullptr;
    switch (mode) {
        case GameplayMode::Treasure: board = BuildRanking(world, levelCanvas, true); break;
        case GameplayMode::Coop: board = BuildTeamPanel(world, levelCanvas); break;
        // Endless and Time share this ranking, and any mode without a case of its own gets it too.
        default: board = BuildRanking(world, levelCanvas, false); break;
    }
    // The cast gives null for a CoinBoard, which has no gameMode to set. A ScoreBoard serves more
    // than one mode, so it has to be told which one it is in.
    if (auto* scores = dynamic_cast<ScoreBoard*>(board)) scores->gameMode = mode;
    match.LeaderBoard = board;
    const float boardHeight = mode == GameplayMode::Coop ? 276 : kBoardSize.y;
    BuildMinimap(world, levelCanvas, mode == GameplayMode::Coop);
    // The bars begin 20 below the board: at 190 + 330 + 20 = 540 under a ranking and at 190 + 276
    // + 20 = 486 in Coop.
    BuildBoosterBars(world, levelCanvas, match, kMargin.y + boardHeight + 20);
}

}  // namespace game
