/*
 * Turns the event shop's JSON into checked entries and fills the player data's picture lists.
 * Parsing is tolerant entry by entry: a bad entry is logged and left out while its neighbours
 * stay. Pictures go by name: a name already registered gives back its texture, otherwise the size
 * and a drawing function are registered. A picture's position in its list is the number of its
 * skin, face, pet, mask or tile state, so the start values and order of the loops in
 * FillWardrobeLists matter to whoever reads the lists.
 */
#include "game/shop/shop_assets.h"

#include <cstdio>
#include <string>

#include "content/art/art_cache.h"
#include "content/art/flag_banner.h"
#include "content/art/shop_art.h"
#include "content/art/skins.h"
#include "content/art/wardrobe.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "game/data/asset_path.h"
#include "game/data/json_fields.h"
#include "game/data/player_data_manager.h"
#include "game/worm/worm_template.h"

namespace game {

namespace art = content::art;

// Mapped case by case because the two enumerations number the categories differently, so a cast
// would pick the wrong one. A value outside the four ends as SKIN.
TypeEquipment EquipmentOfTab(TypeTabShopCharacter tab) {
    switch (tab) {
        case TypeTabShopCharacter::SKIN: return TypeEquipment::SKIN;
        case TypeTabShopCharacter::FLAG: return TypeEquipment::FLAG;
        case TypeTabShopCharacter::CUSTOMIZE: return TypeEquipment::CUSTOMIZE;
        case TypeTabShopCharacter::MASK: return TypeEquipment::MASK;
    }
    return TypeEquipment::SKIN;
}

// The inverse of EquipmentOfTab; a category added to one switch has to be added to the other, or
// it falls back to SKIN here.
TypeTabShopCharacter TabOfEquipment(TypeEquipment type) {
    switch (type) {
        case TypeEquipment::SKIN: return TypeTabShopCharacter::SKIN;
        case TypeEquipment::FLAG: return TypeTabShopCharacter::FLAG;
        case TypeEquipment::CUSTOMIZE: return TypeTabShopCharacter::CUSTOMIZE;
        case TypeEquipment::MASK: return TypeTabShopCharacter::MASK;
    }
    return TypeTabShopCharacter::SKIN;
}

// FACE becomes FLAG: the player data keeps faces under the FLAG category, as the wardrobe's face
// tab does.
TypeEquipment EquipmentOfEventItem(TypeItemShopEvent type) {
    switch (type) {
        case TypeItemShopEvent::SKIN: return TypeEquipment::SKIN;
        case TypeItemShopEvent::MASK: return TypeEquipment::MASK;
        case TypeItemShopEvent::FACE: return TypeEquipment::FLAG;
    }
    return TypeEquipment::SKIN;
}

// --- the event shop's table ----------------------------------------------------------------------

ShopEventData ParseShopEventData(const nlohmann::json& j, std::string_view source) {
    ShopEventData asset;
    if (!j.is_object()) {
        engine::Log::Error(std::string(source) + ": not a JSON object; the event shop is empty");
        return asset;
    }
    // A missing list is a quiet empty shop, while a list of the wrong type is logged below.
    auto list = j.find("listDataShopEvent");
    if (list == j.end()) return asset;
    if (!list->is_array()) {
        engine::Log::Error(std::string(source) + ": \"listDataShopEvent\" is not a list; ignored");
        return asset;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        // Only logs. The code that calls it must follow with continue, or the bad entry would
        // still be added.
        auto skip = [&](const char* why) {
            engine::Log::Error(std::string(source) + ": entry " + std::to_string(i) +
                               " of listDataShopEvent skipped (" + why + ")");
        };
        if (!e.is_object()) {
            skip("not an object");
            continue;
        }
        DataShopEvent d;
        bool typeOk = true;
        // A missing type keeps the default SKIN, but a type that is present must match: "FACE" or
        // 2 gives FACE, while "face" or 3 leaves typeOk false and the entry is skipped.
        if (auto t = e.find("ShopEventType"); t != e.end()) {
            typeOk = false;
            // The position in this array is also the enum value cast below, so the order has to
            // follow TypeItemShopEvent.
            constexpr const char* kNames[] = {"SKIN", "MASK", "FACE"};
            for (int k = 0; k < 3; ++k) {
                const bool byName = t->is_string() && t->get<std::string>() == kNames[k];
                const bool byNumber = t->is_number_integer() && t->get<std::int64_t>() == k;
                if (byName || byNumber) {
                    d.ShopEventType = static_cast<TypeItemShopEvent>(k);
                    typeOk = true;
                }
            }
        }
        if (!typeOk) {
            skip("ShopEventType");
            continue;
        }
        // Holds the name of the first bad field. Once it is set the remaining fields are not read,
        // so the log names one cause per entry.
        const char* bad = nullptr;
        for (auto [key, out] :
             {std::pair{"ShopId", &d.ShopId}, std::pair{"typeUnlock", &d.typeUnlock},
              std::pair{"numberVideoUnlock", &d.numberVideoUnlock}, std::pair{"numberCoinUnlock", &d.numberCoinUnlock}})
            if (!bad && json_fields::ReadInt(e, key, *out) == json_fields::Field::Bad) bad = key;
        if (bad) {
            skip(bad);
            continue;
        }
        // A face part names a column (0..19) or a row (20..39); anything else would compose a
        // face that does not exist.
        if (d.ShopEventType == TypeItemShopEvent::FACE && (d.ShopId < 0 || d.ShopId >= 2 * art::kFaceColumns)) {
            skip("ShopId is not a face part");
            continue;
        }
        // A price of 0 passes; only prices below zero are refused.
        if (d.numberCoinUnlock < 0) {
            skip("numberCoinUnlock is negative");
            continue;
        }
        asset.listDataShopEvent.push_back(d);
    }
    return asset;
}

ShopEventData LoadShopEventData() {
    constexpr std::string_view name = "data/shop_event.json";
    // The name serves both to find the file and as the source named in the parser's log lines.
    auto j = ReadAssetJson(name);
    return j ? ParseShopEventData(*j, name) : ShopEventData{};
}

// --- pictures --------------------------------------------------------------------------------------

namespace {

// The flag cloth's size on arena worms (the worm templates draw it at this size too).
constexpr int kFlagClothLength = 112;
constexpr int kFlagClothHeight = 64;
// The names "shop:skin:N" and "shop:mask:N" do not carry this size, and the wardrobe's tab icons
// register some of the same names at 160 x 160. Whichever comes first is kept, so the sizes must
// stay equal.
constexpr int kIconSize = 160;
constexpr int kTileSize = 220;

// Looks the name up first, so filling the lists again reuses textures instead of registering them
// twice. For a known name the size and the drawing function are ignored.
engine::TextureId Deferred(std::string name, int w, int h, engine::Textures::MakeImage make) {
    if (engine::TextureId known = engine::Textures::Find(name)) return known;
    return engine::Textures::AddDeferred(std::move(name), w, h, std::move(make));
}

// A key without a known size gives an empty id. The callers still push it, so later pictures keep
// their positions, and the wardrobe shows a fallback for it. The key is captured by copy because
// the drawing runs after this call.
engine::TextureId ArtKey(const std::string& key) {
    const std::optional<art::ArtSize> size = art::ArtPictureSize(key);
    if (!size) return {};
    return Deferred(key, size->width, size->height, [key] { return art::MakeArt(key); });
}

// "No flag": a face-shaped ring with a slash.
engine::Image NoFlagIcon(int size) {
    engine::Image face = art::Face(1, size);
    engine::Image out(size, size);
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        // A ghost of a face: its shape, pale.
        out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
        // Keeps the face's outline through its alpha alone: an opaque 255 becomes 89, and 0 stays
        // 0.
        out.rgba[i + 3] = static_cast<std::uint8_t>(face.rgba[i + 3] * 0.35f);
    }
    // The slash is asked for at half size and set a quarter in: for 160 it is 80 wide and covers
    // pixels 40 to 119 both ways.
    const engine::Image slash = art::MakeArt("icon:close:" + std::to_string(size / 2));
    for (int y = 0; y < slash.height; ++y)
        for (int x = 0; x < slash.width; ++x) {
            const std::size_t s = (static_cast<std::size_t>(y) * slash.width + x) * 4;
            const std::size_t d = (static_cast<std::size_t>(y + size / 4) * size + x + size / 4) * 4;
            const float a = slash.rgba[s + 3] / 255.0f;
            for (int k = 0; k < 3; ++k)
                out.rgba[d + k] = static_cast<std::uint8_t>(out.rgba[d + k] * (1 - a) + slash.rgba[s + k] * a);
            // Takes the stronger alpha, so an opaque stroke stays opaque over the pale face (89
            // and 255 give 255) and the ghost remains visible where the slash is clear.
            out.rgba[d + 3] = static_cast<std::uint8_t>(std::max<float>(out.rgba[d + 3], slash.rgba[s + 3]));
        }
    return out;
}

}  // namespace

// Each list is cleared before it is filled, so a second call rebuilds the lists rather than
// doubling them.
void FillWardrobeLists(PlayerDataManager& data) {
    SkinList& skins = data.skinList;
    skins.Wardrobes.clear();
    for (int s = 0; s < art::kSkinCount; ++s) {
        const int h = WormTemplates::kHeadTexSize;
        const std::string headKey = art::HeadKey(s, h);
        const std::string bodyKey = art::BodyKey(s, WormTemplates::kBodyTexLength, WormTemplates::kBodyTexThickness);
        skins.Wardrobes.push_back({ArtKey(headKey), ArtKey(bodyKey)});
    }
    skins.Flags.clear();
    for (int f = 0; f < art::kFaceCount; ++f) {
        char key[64];
        std::snprintf(key, sizeof key, "flagbanner:%d:%d:%d", f, kFlagClothLength, kFlagClothHeight);
        skins.Flags.push_back(Deferred(key, kFlagClothLength, kFlagClothHeight,
                                       [f] { return art::FlagBanner(f, kFlagClothLength, kFlagClothHeight); }));
    }

    DataTexture& icons = data.DataTexture;
    icons.ListIconSkins.clear();
    for (int s = 0; s < art::kSkinCount; ++s)
        icons.ListIconSkins.push_back(Deferred("shop:skin:" + std::to_string(s), kIconSize, kIconSize,
                                               [s] { return art::SkinIcon(s, kIconSize); }));
    icons.ListIconFlags.clear();
    // The ring takes slot 0 and the loop below starts at face 1, so slot f still holds face f.
    icons.ListIconFlags.push_back(Deferred("shop:noflag", kIconSize, kIconSize, [] { return NoFlagIcon(kIconSize); }));
    for (int f = 1; f < art::kFaceCount; ++f) icons.ListIconFlags.push_back(ArtKey(art::FaceKey(f, kIconSize)));
    icons.ListIconPets.clear();
    for (int p = 0; p < art::kPetCount; ++p)
        icons.ListIconPets.push_back(
            ArtKey("pet:" + std::string(art::PetName(static_cast<art::PetKind>(p))) + ":" + std::to_string(kIconSize)));
    icons.ListIconSkills.clear();
    // Runs to kMaskCount inclusive: slot 0 stands for no mask, which makes one more icon than
    // there are masks.
    for (int m = 0; m <= art::kMaskCount; ++m)
        icons.ListIconSkills.push_back(Deferred("shop:mask:" + std::to_string(m), kIconSize, kIconSize,
                                                [m] { return art::MaskIcon(m, kIconSize); }));
    icons.ListSprBgItemShops.clear();
    // The wardrobe picks these by number: 0 for a plain tile, 1 for the selected one and 2 for an
    // owned one.
    for (int state = 0; state < 3; ++state)
        icons.ListSprBgItemShops.push_back(Deferred("shop:tile:" + std::to_string(state), kTileSize, kTileSize, [state] {
            return art::ItemTile(static_cast<art::ItemTileState>(state), kTileSize);
        }));
    icons.IconCoin = ArtKey("coin:128");
    icons.IconCoinLuckyWheel = ArtKey("coin:96");
}

}  // namespace game
