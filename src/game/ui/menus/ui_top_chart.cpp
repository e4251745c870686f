/*
 * Fills and builds the leaderboard screen without any stored scores. A date becomes one integer
 * key, the key and a row index give each row's name, score and skin, and the row widgets then
 * display the result. Building, filling and showing are separate steps: the builder creates every
 * widget once with placeholder art and leaves the screen hidden, and choosing a tab recomputes
 * that board from the current date and the player's best score. A tab, its button and its board
 * are tied together only by sharing an index, so those lists must keep the same order.
 */
#include "game/ui/menus/ui_top_chart.h"

#include <cstdint>
#include <string>

#include "content/art/skins.h"
#include "content/art/wardrobe.h"
#include "engine/log.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text_format.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "game/hud/name_generator.h"
#include "game/hud/ui_art.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/ui/ui_controller.h"

namespace game {

// --- the boards' arithmetic -----------------------------------------------------------------

namespace top_chart {

namespace {

// 32-bit arithmetic that wraps as the boards' formulas expect, without signed overflow.
std::int32_t Sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// The boards multiply and add dates without range checks, and signed overflow is undefined in C++,
// so the sum is taken in unsigned and converted back.
std::int32_t Add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t Mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// The remainder of a division toward zero; a non-positive divisor gives 0.
std::int32_t Mod(std::int32_t a, std::int32_t b) { return b > 0 ? a % b : 0; }

// The result refers into `names` or to a static string, so the list must outlive its use; Rows
// copies the name at once.
const std::string& NameAt(std::span<const std::string> names, std::int32_t index) {
    static const std::string none;
    if (names.empty()) return none;
    std::int32_t i = Mod(index, static_cast<std::int32_t>(names.size()));
    // A wrapped key can be negative, and % keeps the sign of the left side: index -1 with 5 names
    // gives -1, moved here to 4.
    if (i < 0) i += static_cast<std::int32_t>(names.size());
    return names[static_cast<std::size_t>(i)];
}

// ((scale - best) / scale)^2 * 1000000 kept as a float and truncated. The steps run at double
// precision before the float is taken: squaring a single-precision share loses the last unit
// (a best score of 1000 would rank 999,959 on the global board instead of 999,960).
int RankFor(int bestScore, double scale) {
    // The share falls from 1 at a best score of 0 to 0 at `scale`, so rank 1,000,000 is the start
    // and lower is better. Half of the scale gives 0.5 squared, rank 250,000.
    const double share = (scale - static_cast<double>(bestScore)) / scale;
    // The float cast rounds before the int cast truncates. Just under a million, floats are 1/16
    // apart, so a product a hair below a whole number can round up to it instead of losing a unit.
    return static_cast<int>(static_cast<float>(share * share * 1000000.0));
}

// Today and SetClock share this one slot. As a function-local static it is constructed on first
// use, so it is ready whichever of them runs first.
UtcClock& ClockSlot() {
    static UtcClock clock;
    return clock;
}

}  // namespace

// Months are numbered without a gap over the year's end: December 2024 is 24300 and January 2025
// is 24301. As the key also offsets the name list, each new month moves the names up one row.
int GlobalKey(const TopChartDate& date) { return Add(Mul(date.year, 12), date.month); }

// Four steps per month and 48 per year keep the count continuous. 15 June 2024 gives 97152 + 24 +
// 2 = 97178. 28 December 2024 and 1 January 2025 both give 97204, so the shared week also holds
// across the year's end.
int WeeklyKey(const TopChartDate& date) { return Add(Add(Mul(date.year, 48), Mul(date.month, 4)), date.day / 7); }

namespace {
// A board's rows: rank, a name from the list, and the board's score and skin for row i.
template <class Score, class Skin>
std::vector<TopChartRow> Rows(std::int32_t key, std::span<const std::string> names, int rowCount, Score score,
                              Skin skin) {
    // `score` and `skin` receive the zero-based index while the rank shown is one higher. Rows
    // stay in index order, and a rowCount of 0 or less returns an empty list.
    std::vector<TopChartRow> rows;
    for (std::int32_t i = 0; i < rowCount; ++i) {
        TopChartRow row;
        row.rank = i + 1;
        row.name = NameAt(names, Add(key, i));
        row.score = score(i);
        row.skin = skin(i);
        rows.push_back(std::move(row));
    }
    return rows;
}
}  // namespace

std::vector<TopChartRow> GlobalRows(const TopChartDate& date, std::span<const std::string> names, int wardrobeCount,
                                    int rowCount) {
    // For June 2024 k is 24294, so row 0 scores 4049 * 12147 = 49,183,203 and row 1 scores 3778 *
    // 11306 = 42,714,068. The divisions happen before the row's subtraction and drop their
    // remainders; reordering them would change the scores.
    const std::int32_t k = GlobalKey(date);
    return Rows(
        k, names, rowCount, [k](std::int32_t i) { return Mul(Sub(k / 6, Mul(271, i)), Sub(k / 2, Mul(841, i))); },
        [&](std::int32_t i) {
            // Since 996 is 12 * 83, this equals 83 * k - 57 + 83 * i, the weekly formula with the
            // monthly key. In June 2024 with 10 skins, row 0 gets 2016345 mod 10 = 5 and row 1
            // gets 8.
            return Mod(Add(Sub(Add(Mul(996, date.year), Mul(83, date.month)), 57), Mul(83, i)), wardrobeCount);
        });
}

std::vector<TopChartRow> WeeklyRows(const TopChartDate& date, std::span<const std::string> names, int wardrobeCount,
                                    int rowCount) {
    // With k = 97178, row 0 scores 2626 * 4225 = 11,094,850. The two factors change sign at
    // different rows: row 20 gives 246 * 165 = 40,590, row 22 gives 8 * -241 = -1,928, and row 23,
    // with both negative, gives 49,284.
    const std::int32_t k = WeeklyKey(date);
    return Rows(
        k, names, rowCount, [k](std::int32_t i) { return Mul(Sub(k / 37, Mul(119, i)), Sub(k / 23, Mul(203, i))); },
        [k, wardrobeCount](std::int32_t i) { return Mod(Add(Sub(Mul(83, k), 57), Mul(83, i)), wardrobeCount); });
}

// The same best score ranks better on the weekly board because its scale is ten times smaller:
// 2,500,000 gives 250,000 there and 902,500 here.
int GlobalPlayerRank(int bestScore) { return RankFor(bestScore, 50000000.0); }
int WeeklyPlayerRank(int bestScore) { return RankFor(bestScore, 5000000.0); }

TopChartDate DateOf(std::chrono::sys_seconds time) {
    // floor rounds toward the past, so a moment just before 1970 still falls on 31 December 1969;
    // truncation would put it on 1 January.
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(time)};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TopChartDate Today() {
    const UtcClock& clock = ClockSlot();
    return DateOf(clock ? clock()
                        : std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
}

// Boards already filled keep their rows; the new clock counts from the next time a board is
// initialised.
void SetClock(UtcClock clock) { ClockSlot() = std::move(clock); }

}  // namespace top_chart

// --- rows and boards --------------------------------------------------------------------------

namespace {

const PlayerDataManager* PlayerData() {
    const GameManager* gm = GameManager::Instance();
    return gm ? &gm->PlayerDataManager() : nullptr;
}

// This count is the divisor for the skin formulas, so a missing manager or an empty skin list
// falls back to the number of skins in the art.
int WardrobeCount() {
    const PlayerDataManager* data = PlayerData();
    return data && !data->skinList.Wardrobes.empty() ? static_cast<int>(data->skinList.Wardrobes.size())
                                                     : content::art::kSkinCount;
}

// ItemTopChart::Init takes a remainder by this value without a check of its own, so it must stay
// above zero.
int FlagCount() {
    const PlayerDataManager* data = PlayerData();
    return data && !data->skinList.Flags.empty() ? static_cast<int>(data->skinList.Flags.size())
                                                 : content::art::kFaceCount;
}

// The list order matters, because rows pick names by index; sorting or filtering here would change
// every board.
std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (std::string_view name : NameGenerator::AllNames()) names.emplace_back(name);
    return names;
}

engine::Sprite FaceSprite(int flag) { return ui_art::Sprite("face:" + std::to_string(flag) + ":96"); }

}  // namespace

void ItemTopChart::Init(int rank, const std::string& name, int score, int skin) {
    if (engine::ui::Text* t = nameRankText.Get()) t->text = std::to_string(rank) + ". " + name;
    if (engine::ui::Text* t = scoreText.Get()) t->text = engine::ui::FormatNumber(score);
    int flag = 0;
    // A negative skin is the marker for the player's row, so generated rows must pass 0 or more.
    // Without player data the player's row falls back to skin 0 and no face.
    if (skin < 0) {
        const PlayerDataManager* data = PlayerData();
        skin = data ? data->GetIdEquipSkin(TypeEquipment::SKIN) : 0;
        flag = data ? data->GetIdEquipSkin(TypeEquipment::FLAG) : 0;
    } else {
        const int flags = FlagCount();
        flag = score % flags;
        // Scores far down a board can be negative: -1,928 with 10 faces leaves -8, which becomes
        // face 2.
        if (flag < 0) flag += flags;
    }
    // Stored after the marker is resolved, so for the player's row this is the equipped skin and
    // not -1.
    shownSkin = skin;
    shownFlag = flag;
    if (engine::ui::Image* head = figureHead.Get()) head->sprite = lobby_art::SkinIcon(skin);
    if (engine::ui::Image* face = figureFace.Get()) {
        // Face 0 is "no flag": the head shows bare.
        face->gameObject()->SetActive(flag > 0);
        if (flag > 0) face->sprite = FaceSprite(flag);
    }
    if (engine::GameObject* m = medal.Get()) m->SetActive(rank >= 1 && rank <= 3);
}

void ContentTopChart::Fill(const std::vector<TopChartRow>& rows, int playerRankValue) {
    // Stops at the shorter of the two lists; widgets beyond the supplied rows keep what they
    // showed before.
    for (std::size_t i = 0; i < listItemsTopChart.size() && i < rows.size(); ++i)
        if (ItemTopChart* item = listItemsTopChart[i].Get())
            item->Init(rows[i].rank, rows[i].name, rows[i].score, rows[i].skin);
    if (ItemTopChart* item = playerRank.Get())
        item->Init(playerRankValue, ProfileHelper::GetPlayerName(), ProfileHelper::GetBestScore(), -1);
}

void ContentGlobal::Init() {
    if (namesList.empty()) namesList = AllNames();
    // One row is computed per widget, so the board's length follows what BuildBoard created.
    const int rows = static_cast<int>(listItemsTopChart.size());
    Fill(top_chart::GlobalRows(top_chart::Today(), namesList, WardrobeCount(), rows),
         top_chart::GlobalPlayerRank(ProfileHelper::GetBestScore()));
}

void ContentWeek::Init() {
    if (namesList.empty()) namesList = AllNames();
    const int rows = static_cast<int>(listItemsTopChart.size());
    const int rank = top_chart::WeeklyPlayerRank(ProfileHelper::GetBestScore());
    engine::Log::Info("Weekly top chart: the player's rank is " + std::to_string(rank));
    Fill(top_chart::WeeklyRows(top_chart::Today(), namesList, WardrobeCount(), rows), rank);
}

// --- the screen -------------------------------------------------------------------------------

void UiTopChart::OnCreate() {
    // A second run would subscribe every handler again, and one press would then play the sound
    // and refill the board twice.
    if (bound_) return;
    bound_ = true;
    if (auto* b = btnBack.Get()) b->onClick.Subscribe([this] { OnClickBtnBack(); }, this);
    for (std::size_t i = 0; i < listBtnTabs.size(); ++i)
        if (auto* b = listBtnTabs[i].Get()) {
            // A copy for the lambda to hold, since `i` has moved on by the time the button is
            // pressed.
            const int tab = static_cast<int>(i);
            b->onClick.Subscribe(
                [this, tab] {
                    // The sound belongs to the press and not to ShowTab, so opening the screen
                    // through Init stays silent.
                    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
                    ShowTab(tab);
                },
                this);
        }
}

void UiTopChart::Show(bool _isShown, bool isHideMain) { UICanvas::Show(_isShown, isHideMain); }

void UiTopChart::ShowTab(int tab) {
    // Checked before anything changes, so a bad index leaves the current board and tab as they
    // are.
    if (tab < 0 || tab >= static_cast<int>(contents.size())) {
        engine::Log::Warning("The top chart has no tab " + std::to_string(tab));
        return;
    }
    // Everything is hidden and deselected first, then one tab is turned on, so the previous tab
    // need not be remembered.
    for (auto& content : contents)
        if (ContentTopChart* c = content.Get()) c->gameObject()->SetActive(false);
    for (auto& button : listBtnTabs)
        if (engine::ui::Button* b = button.Get())
            if (auto* image = b->gameObject()->GetComponent<engine::ui::Image>(); image && !imgTab.empty())
                image->sprite = imgTab[0];
    currentTab_ = tab;
    if (ContentTopChart* c = contents[static_cast<std::size_t>(tab)].Get()) {
        c->gameObject()->SetActive(true);
        // Init runs on every selection, which is how a new date or a new best score reaches the
        // board.
        c->Init();
    }
    if (tab < static_cast<int>(listBtnTabs.size()) && imgTab.size() > 1)
        if (engine::ui::Button* b = listBtnTabs[static_cast<std::size_t>(tab)].Get())
            if (auto* image = b->gameObject()->GetComponent<engine::ui::Image>()) image->sprite = imgTab[1];
}

void UiTopChart::OnClickBtnBack() { Show(false, true); }

namespace {

constexpr engine::Color kInk = engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A);
constexpr engine::Color kRowShade = engine::Color::FromRGBA8(0xF2, 0xE4, 0xCC);
constexpr engine::Color kPlayerShade = engine::Color::FromRGBA8(0xFF, 0xD8, 0x6B);
constexpr engine::Color kScoreInk = engine::Color::FromRGBA8(0x3A, 0x2E, 0x7A);
// The distance from one row to the next; the row itself is 12 shorter, which leaves a gap between
// neighbours. The 106 in the row's panel sprite is this height less that gap and has to follow it.
constexpr float kRowHeight = 118;
constexpr int kRowsPerPage = 8;

// One row of the list (or the player's pinned row): medal, figure, "rank. name", score.
ItemTopChart* BuildRow(engine::World& world, engine::Transform* parent, const std::string& name, engine::Vec2 offset,
                       int rankForMedal, bool player) {
    using namespace ui_art;
    auto* rect = Element(world, parent, name, {0.5f, 0}, offset, {860, kRowHeight - 12});
    // The row's images ignore raycasts so that a drag starting on a row reaches the backing behind
    // the list.
    AddImage(rect, PanelSprite(player ? "teal" : "cream", 860, 106, 34), player ? engine::Color::White() : kRowShade,
             true)
        ->raycastTarget = false;
    auto* item = rect->gameObject()->AddComponent<ItemTopChart>();

    // The medal of the first three places: gold, silver, bronze with a star.
    static constexpr const char* kMedals[] = {"yellow", "grey", "orange"};
    auto* medal = Element(world, &rect->transform(), "Medal", {0, 0.5f}, {18, 0}, {92, 92});
    // Init only shows or hides the medal and never changes its sprite, so the colour is settled
    // here. Ranks outside 1 to 3 use index 0 to stay inside the array.
    const int medalIndex = rankForMedal >= 1 && rankForMedal <= 3 ? rankForMedal - 1 : 0;
    AddImage(medal, Sprite(std::string("roundbutton:") + kMedals[medalIndex] + ":96"))->raycastTarget = false;
    AddImage(Element(world, &medal->transform(), "Star", {0.5f, 0.5f}, {0, -3}, {56, 56}), Sprite("icon:star:64"))
        ->raycastTarget = false;
    item->medal = medal->gameObject();
    medal->gameObject()->SetActive(rankForMedal >= 1 && rankForMedal <= 3);

    // The row's worm: its head looking up, wearing the row's face.
    auto* ring = Element(world, &rect->transform(), "Figure", {0, 0.5f}, {124, 0}, {100, 100});
    AddImage(ring, Sprite(player ? "roundbutton:yellow:128" : "roundbutton:blue:128"))->raycastTarget = false;
    auto* head = Element(world, &ring->transform(), "Head", {0.5f, 0.5f}, {0, 0}, {78, 78});
    // A placeholder, like the face below; Init sets the real skin through these handles.
    item->figureHead = AddImage(head, lobby_art::SkinIcon(0));
    item->figureHead.Get()->raycastTarget = false;
    item->figureHead.Get()->preserveAspect = true;
    head->transform().SetLocalZAngle(90);  // the head art faces +x; the row shows it looking up
    auto* face = Element(world, &ring->transform(), "Face", {1, 1}, {8, 8}, {50, 50});
    item->figureFace = AddImage(face, FaceSprite(1));
    item->figureFace.Get()->raycastTarget = false;

    const engine::Color ink = player ? engine::Color::White() : kInk;
    engine::ui::Text* label = AddText(Element(world, &rect->transform(), "NameRank", {0, 0.5f}, {238, 0}, {300, 80}),
                                      "", 42, ink, true, engine::ui::TextAnchor::MiddleLeft);
    label->bestFit = true;
    label->minFontSize = 26;
    item->nameRankText = label;
    auto* trophy = Element(world, &rect->transform(), "Trophy", {1, 0.5f}, {-264, 0}, {52, 52});
    AddImage(trophy, Sprite("icon:trophy:64"))->raycastTarget = false;
    engine::ui::Text* score = AddText(Element(world, &rect->transform(), "Score", {1, 0.5f}, {-36, 0}, {222, 80}), "0",
                                      40, player ? engine::Color::White() : kScoreInk, true,
                                      engine::ui::TextAnchor::MiddleRight);
    score->bestFit = true;
    score->minFontSize = 24;
    item->scoreText = score;
    return item;
}

// The board type is a parameter because the component must be added as its concrete class, whose
// Init override picks the monthly or weekly formula.
template <typename ContentType>
ContentType* BuildBoard(engine::World& world, engine::Transform* card, const std::string& name) {
    using namespace ui_art;
    auto* board = Element(world, card, name, {0.5f, 0}, {0, 300}, {900, 1260});
    auto* content = board->gameObject()->AddComponent<ContentType>();

    // The list: pages of eight rows, swiped up and down.
    auto* viewport = Element(world, &board->transform(), "List", {0.5f, 0}, {0, 0}, {880, kRowHeight * kRowsPerPage});
    // Rounds up so a part-filled last page still has room: 24 rows at 8 a page give 31 / 8 = 3
    // pages, and 25 would give 4.
    const int pages = (kTopChartRows + kRowsPerPage - 1) / kRowsPerPage;
    auto* rows =
        Element(world, &viewport->transform(), "Rows", {0.5f, 0}, {0, 0}, {880, kRowHeight * kRowsPerPage * pages});
    auto* scroll = viewport->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->axis = engine::ui::ScrollAxis::Vertical;
    scroll->content = rows;
    // A transparent backing so a drag anywhere on the list scrolls it.
    AddImage(Fill(world, &viewport->transform(), "Hit"), {}, engine::Color{1, 1, 1, 0});
    // The backing was added after the rows, so they are moved behind it in sibling order to be
    // drawn and hit on top.
    rows->transform().SetAsLastSibling();
    // Keys and controllers: the focused list turns its pages with Up and Down.
    viewport->gameObject()->AddComponent<engine::ui::ScrollPager>()->scroll = scroll;
    // Rows are pushed in rank order because Fill matches them to the computed rows by index.
    for (int i = 0; i < kTopChartRows; ++i)
        content->listItemsTopChart.push_back(BuildRow(world, &rows->transform(), "Row" + std::to_string(i),
                                                      {0, 6 + kRowHeight * static_cast<float>(i)}, i + 1, false));

    // The player's own row, pinned under the list.
    AddText(Element(world, &board->transform(), "YourRank", {0.5f, 0}, {0, kRowHeight * kRowsPerPage + 14}, {860, 60}),
            "YOUR RANK", 40, lobby_art::kInk, true);
    // Kept out of listItemsTopChart and parented to the board instead of the scrolled rows, so it
    // stays put while the list moves. It has no rank yet, hence 0 and a hidden medal.
    content->playerRank = BuildRow(world, &board->transform(), "Player", {0, kRowHeight * kRowsPerPage + 80}, 0, true);
    board->gameObject()->SetActive(false);
    return content;
}

}  // namespace

void BuildUiTopChart(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    // On this path controller.UiTopChart is left untouched.
    if (!screens) {
        engine::Log::Error("The top chart needs the screens' parent; it is not built");
        return;
    }
    auto* root = Fill(world, &screens->transform(), "UiTopChart");
    AddImage(Fill(world, &root->transform(), "Dim"), {}, engine::Color{0.03f, 0.03f, 0.1f, 0.7f});
    auto* chart = root->gameObject()->AddComponent<UiTopChart>();

    auto* card = Element(world, &root->transform(), "Card", {0.5f, 0.5f}, {0, 40}, {980, 1480});
    AddImage(card, PanelSprite("cream", 480, 360), engine::Color::White(), true);
    auto* header = Element(world, &card->transform(), "Header", {0.5f, 0}, {0, -50}, {640, 140});
    AddImage(header, PanelSprite("teal", 480, 140), engine::Color::White(), true)->raycastTarget = false;
    AddImage(Element(world, &header->transform(), "Trophy", {0, 0.5f}, {40, -4}, {96, 96}), Sprite("icon:trophy:128"))
        ->raycastTarget = false;
    AddText(Element(world, &header->transform(), "Title", {0.5f, 0.5f}, {50, -4}, {500, 110}), "TOP CHART", 64,
            engine::Color::White());
    auto* close = Element(world, &card->transform(), "Back", {1, 0}, {30, -40}, {130, 130});
    AddImage(close, Sprite("iconbutton:red:close:128"));
    chart->btnBack = close->gameObject()->AddComponent<engine::ui::Button>();
    chart->backButton = chart->btnBack;  // Escape / B

    // Tabs: the global (monthly) board first, then the weekly one.
    chart->imgTab = {ButtonSprite("grey", 400, 120), ButtonSprite("orange", 400, 120)};
    const char* tabNames[] = {"GLOBAL", "WEEKLY"};
    for (int i = 0; i < 2; ++i) {
        auto* tab = Element(world, &card->transform(), std::string("Tab") + tabNames[i], {0.5f, 0},
                            {(i == 0 ? -215.0f : 215.0f), 130}, {400, 120});
        AddImage(tab, chart->imgTab[0], engine::Color::White(), true);
        AddText(Element(world, &tab->transform(), "Label", {0.5f, 0.45f}, {0, 0}, {360, 90}), tabNames[i], 56,
                engine::Color::White());
        // The button goes on the same object as the tab's image, because ShowTab finds the image
        // to swap through the button's object.
        chart->listBtnTabs.push_back(tab->gameObject()->AddComponent<engine::ui::Button>());
    }
    // Pushed in the order of tabNames, so index 0 is the global board for both the button and the
    // content.
    chart->contents.push_back(BuildBoard<ContentGlobal>(world, &card->transform(), "Global"));
    chart->contents.push_back(BuildBoard<ContentWeek>(world, &card->transform(), "Weekly"));

    // Both the root and the two boards start inactive, so ShowTab must run to choose a board
    // before the screen has rows to show.
    root->gameObject()->SetActive(false);
    controller.UiTopChart = chart;
}

}  // namespace game
