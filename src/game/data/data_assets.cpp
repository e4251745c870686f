/*
 * Builds the reward, wheel and shop tables from JSON and answers index look-ups in them. Each Load
 * function reads its file and hands the JSON to the matching Parse function, which walks the lists
 * through ReadList and one reader per entry kind. Errors are contained at the smallest level: a
 * bad entry is dropped, a list of the wrong kind is ignored, and a table that is no object stays
 * empty. The Parse functions need no file, only the JSON and a source name for the log.
 */
#include "game/data/data_assets.h"

#include <initializer_list>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "game/data/asset_path.h"
#include "game/data/json_fields.h"

namespace game {

namespace {

using json_fields::Field;

// Bounds-checked look-up shared by the icon getters. The sign is tested before the cast to an
// unsigned index: with three entries, ids 0 to 2 give a picture, while -1 and 3 give none.
template <class E>
std::optional<engine::TextureId> At(const std::vector<E>& list, int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= list.size()) return std::nullopt;
    return list[static_cast<std::size_t>(id)];
}

// An enumerated field given by member name or by number; only the listed members are accepted.
template <class E>
Field ReadEnum(const nlohmann::json& object, const char* key, std::initializer_list<E> members, E& out) {
    // A missing key leaves `out` untouched, so the caller's default stands. So does a bad value,
    // since `out` is written only on a match.
    auto it = object.find(key);
    if (it == object.end()) return Field::Missing;
    for (E m : members) {
        const bool byName = it->is_string() && it->template get<std::string>() == ToString(m);
        // The number is compared at 64 bits, so 4294967296 is not cut down to 0 and taken for a
        // member. A float such as 1.0 is not an integer here and is refused.
        const bool byNumber = it->is_number_integer() && it->template get<std::int64_t>() == static_cast<int>(m);
        if (byName || byNumber) {
            out = m;
            return Field::Read;
        }
    }
    return Field::Bad;
}

// Reads the fields of one entry and remembers the first bad key. Once badKey is set the later
// reads do nothing, so a reader function can list its fields in a row and test once at the end. A
// missing field is not an error. It holds a reference, so the JSON entry must outlive it.
struct EntryReader {
    const nlohmann::json& object;
    const char* badKey = nullptr;

    void Int(const char* key, int& out) {
        if (!badKey && json_fields::ReadInt(object, key, out) == Field::Bad) badKey = key;
    }
    template <class E>
    void Enum(const char* key, std::initializer_list<E> members, E& out) {
        if (!badKey && ReadEnum(object, key, members, out) == Field::Bad) badKey = key;
    }
};

// `why` is either a reason or just the name of the offending key, so a line can end in "entry 2 of
// Datas skipped (Type)".
void LogSkipped(std::string_view source, const char* list, std::size_t index, const char* why) {
    engine::Log::Error(std::string(source) + ": entry " + std::to_string(index) + " of " + list + " skipped (" + why +
                       ")");
}

// Serves both the reward track and the wheel's milestone prizes, which is why the list name is
// passed in for the log.
std::optional<RewardEndGame> ReadReward(const nlohmann::json& e, std::string_view source, const char* list,
                                        std::size_t index) {
    if (!e.is_object()) {
        LogSkipped(source, list, index, "not an object");
        return std::nullopt;
    }
    RewardEndGame r;
    EntryReader read{e};
    // The list is the whole set accepted here: a type added to TypeEquipment is skipped as unknown
    // until it is named in this call.
    read.Enum("Type", {TypeEquipment::FLAG, TypeEquipment::SKIN, TypeEquipment::CUSTOMIZE, TypeEquipment::MASK}, r.Type);
    read.Int("Id", r.Id);
    read.Int("NumberWin", r.NumberWin);
    read.Int("NumberCoinReplace", r.NumberCoinReplace);
    if (read.badKey) {
        LogSkipped(source, list, index, read.badKey);
        return std::nullopt;
    }
    return r;
}

std::optional<DataRewardLuckyWheel> ReadSlot(const nlohmann::json& e, std::string_view source, std::size_t index) {
    if (!e.is_object()) {
        LogSkipped(source, "ListDataRewrds", index, "not an object");
        return std::nullopt;
    }
    DataRewardLuckyWheel s;
    EntryReader read{e};
    // As with the rewards, a new gift type must be added to this list before the table can use it.
    read.Enum("Type",
              {TypeGift::GOLD, TypeGift::MINI_CEW, TypeGift::X5_GOLD, TypeGift::FLAG, TypeGift::SKIN, TypeGift::PET},
              s.Type);
    read.Int("IdType", s.IdType);
    read.Int("Amount", s.Amount);
    read.Int("NumberCoinReplace", s.NumberCoinReplace);
    if (read.badKey) {
        LogSkipped(source, "ListDataRewrds", index, read.badKey);
        return std::nullopt;
    }
    return s;
}

std::optional<DataShop> ReadShop(const nlohmann::json& e, std::string_view source, const char* list, std::size_t index) {
    if (!e.is_object()) {
        LogSkipped(source, list, index, "not an object");
        return std::nullopt;
    }
    DataShop d;
    EntryReader read{e};
    read.Int("idSkin", d.idSkin);
    // Read as a plain integer because a bit set may combine several flags, which Enum would refuse
    // as no single member. Its bits are not checked.
    read.Int("typeUnlock", d.typeUnlock);
    read.Int("numberVideoUnlock", d.numberVideoUnlock);
    read.Int("numberCoinUnlock", d.numberCoinUnlock);
    read.Int("levelUnlock", d.levelUnlock);
    if (read.badKey) {
        LogSkipped(source, list, index, read.badKey);
        return std::nullopt;
    }
    return d;
}

// Calls `read(entry, index)` for each element of the array `key`; a value that is not an array is
// reported and ignored.
template <class T, class Read>
void ReadList(const nlohmann::json& j, const char* key, std::string_view source, std::vector<T>& out, Read read) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array()) {
        engine::Log::Error(std::string(source) + ": \"" + key + "\" is not a list; ignored");
        return;
    }
    // The index counts JSON elements, not kept ones, so log lines match the file. A skipped entry
    // closes the gap: if entry 1 of three is bad, entry 2 ends up at position 1 of `out`.
    for (std::size_t i = 0; i < it->size(); ++i)
        if (auto v = read((*it)[i], i)) out.push_back(*v);
}

bool IsTable(const nlohmann::json& j, std::string_view source) {
    if (j.is_object()) return true;
    engine::Log::Error(std::string(source) + ": not a JSON object; using an empty table");
    return false;
}

}  // namespace

// The result is a position in ListDataRewrds as loaded, after bad slots were dropped. Callers must
// test for -1 before indexing with it.
int DataLuckyWheel::GetIdLuckyWheel() const {
    if (ListDataRewrds.empty()) {
        engine::Log::Error("Lucky wheel has no slots");
        return -1;
    }
    return engine::Random::Range(0, static_cast<int>(ListDataRewrds.size()));
}

std::optional<engine::TextureId> DataTexture::GetIconFace(int id) const { return At(ListIconFlags, id); }
std::optional<engine::TextureId> DataTexture::GetIconSkin(int id) const { return At(ListIconSkins, id); }
std::optional<engine::TextureId> DataTexture::GetIconPet(int id) const { return At(ListIconPets, id); }
// Masks have no list of their own name: their icons are in ListIconSkills, just as GetIconFace
// reads the flag icons.
std::optional<engine::TextureId> DataTexture::GetIconMask(int id) const { return At(ListIconSkills, id); }
std::optional<engine::TextureId> DataTexture::GetIconKey(bool isActive) const {
    return At(ListIconSprKey, isActive ? 0 : 1);
}

DataRewardEndGame ParseDataRewardEndGame(const nlohmann::json& j, std::string_view source) {
    DataRewardEndGame asset;
    if (!IsTable(j, source)) return asset;
    ReadList(j, "Datas", source, asset.Datas,
             [&](const nlohmann::json& e, std::size_t i) { return ReadReward(e, source, "Datas", i); });
    return asset;
}

DataLuckyWheel ParseDataLuckyWheel(const nlohmann::json& j, std::string_view source) {
    DataLuckyWheel asset;
    if (!IsTable(j, source)) return asset;
    // A bad count costs only itself; the slots and milestones below are still read.
    if (json_fields::ReadInt(j, "NumberSpinDaily", asset.NumberSpinDaily) == Field::Bad)
        engine::Log::Error(std::string(source) + ": \"NumberSpinDaily\" is not a 32-bit integer; using 0");
    ReadList(j, "ListDataRewrds", source, asset.ListDataRewrds,
             [&](const nlohmann::json& e, std::size_t i) { return ReadSlot(e, source, i); });
    ReadList(j, "ListDataReceiveFrees", source, asset.ListDataReceiveFrees,
             [&](const nlohmann::json& e, std::size_t i) { return ReadReward(e, source, "ListDataReceiveFrees", i); });
    return asset;
}

DataShopSkin ParseDataShopSkin(const nlohmann::json& j, std::string_view source) {
    DataShopSkin asset;
    if (!IsTable(j, source)) return asset;
    struct List {
        const char* key;
        std::vector<DataShop>* out;
    };
    // The four lists share one entry format, so each key is paired with the vector it fills. The
    // pointers aim into the local `asset` and are used only before it is returned.
    for (const List& l :
         {List{"listDataShopFlags", &asset.listDataShopFlags}, List{"listDataShopSkins", &asset.listDataShopSkins},
          List{"listDataShopPets", &asset.listDataShopPets}, List{"listDataShopHeads", &asset.listDataShopHeads}})
        ReadList(j, l.key, source, *l.out,
                 [&](const nlohmann::json& e, std::size_t i) { return ReadShop(e, source, l.key, i); });
    return asset;
}

DataRewardEndGame LoadDataRewardEndGame() {
    constexpr std::string_view name = "data/reward_end_game.json";
    auto j = ReadAssetJson(name);
    // ReadAssetJson has already logged why nothing came back, so the fallback stays quiet. The
    // file name doubles as the source in the parser's log lines.
    return j ? ParseDataRewardEndGame(*j, name) : DataRewardEndGame{};
}

DataLuckyWheel LoadDataLuckyWheel() {
    constexpr std::string_view name = "data/lucky_wheel.json";
    auto j = ReadAssetJson(name);
    return j ? ParseDataLuckyWheel(*j, name) : DataLuckyWheel{};
}

DataShopSkin LoadDataShopSkin() {
    constexpr std::string_view name = "data/shop_skin.json";
    auto j = ReadAssetJson(name);
    return j ? ParseDataShopSkin(*j, name) : DataShopSkin{};
}

}  // namespace game
