#pragma once
// The enumerations the game's subsystems share, with the numeric values stored data and
// configuration rely on. Where a name is appended to a stored key or shown in a log line,
// ToString gives that name; a value outside the enumeration gives an empty name.

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// States of the game state machine.
enum class GameState : int { LOBBY = 0, REVIVE = 1, IN_GAME = 2, END_GAME = 3 };

// Outcome of a match.
enum class LevelResult : int { NotDecided = 0, Win = 1, Lose = 2, Timeout = 3 };

// Kind of level in the progression; stored by number in the level record.
enum class LevelType : int { Bonus = 0, Tutorial = 1, NormalLevel = 2 };

// The mode of a match; Event is never offered by a screen.
enum class GameplayMode : int { Endless = 0, Time = 1, Treasure = 2, Event = 3, Coop = 4 };

// Wardrobe categories; their names are part of stored keys ("DataTypeSkinSKIN12").
enum class TypeEquipment : int { FLAG = 0, SKIN = 1, CUSTOMIZE = 2, MASK = 3 };

// What the top bar refreshes after a balance changed.
enum class TypeItem : int { Coin = 0, Key = 1 };

// Power-ups; the number is part of stored keys ("BoosterLevel3"). The spelling of Invicibility is
// the one configuration and stored data use.
enum class BoosterType : int { Speed = 0, Magnet = 1, Zoom = 2, Score = 3, Invicibility = 4, Longer = 5 };

// What the player hears of the match beyond the music: food or a power-up picked up by the
// player's worm, a hit (the player's worm ran into something, or a bot died on its body), a
// quest completed, a power-up of the player's run out (its bar emptied).
enum class PlayerFeedback : int { Food = 0, Item = 1, Hit = 2, QuestComplete = 3, PowerupOver = 4 };

// Answer of the rewarded-ad flow.
enum class RewardAdStatus : int {
    NoInternet = 0,
    ShowVideoReward = 1,
    ShowInterstitialReward = 2,
    NoVideoNoInterstitialReward = 3,
};

// Mode of the reward popup.
enum class TypeDialogReward : int { LUCKY_WHEEL = 0, END_GAME = 1, NEW_LEVEL = 2, GIFT_BOX = 3 };

// Kind of a gift; 3 is not used.
enum class TypeGift : int { GOLD = 0, MINI_CEW = 1, X5_GOLD = 2, FLAG = 4, SKIN = 5, PET = 6 };

// How a wardrobe item can be unlocked: a bit set stored as an int in the shop catalogue.
enum class TypeUnlockSkin : int { NONE = 0, SPIN = 2, COIN = 4, VIDEO = 8 };

constexpr bool HasFlag(int bits, TypeUnlockSkin flag) { return (bits & static_cast<int>(flag)) != 0; }

constexpr std::string_view ToString(GameState v) {
    switch (v) {
        case GameState::LOBBY: return "LOBBY";
        case GameState::REVIVE: return "REVIVE";
        case GameState::IN_GAME: return "IN_GAME";
        case GameState::END_GAME: return "END_GAME";
    }
    return {};
}

constexpr std::string_view ToString(LevelResult v) {
    switch (v) {
        case LevelResult::NotDecided: return "NotDecided";
        case LevelResult::Win: return "Win";
        case LevelResult::Lose: return "Lose";
        case LevelResult::Timeout: return "Timeout";
    }
    return {};
}

constexpr std::string_view ToString(LevelType v) {
    switch (v) {
        case LevelType::Bonus: return "Bonus";
        case LevelType::Tutorial: return "Tutorial";
        case LevelType::NormalLevel: return "NormalLevel";
    }
    return {};
}

constexpr std::string_view ToString(GameplayMode v) {
    switch (v) {
        case GameplayMode::Endless: return "Endless";
        case GameplayMode::Time: return "Time";
        case GameplayMode::Treasure: return "Treasure";
        case GameplayMode::Event: return "Event";
        case GameplayMode::Coop: return "Coop";
    }
    return {};
}

// The modes a player can pick, in the order the mode selection shows them.
inline constexpr GameplayMode kPlayableModes[] = {GameplayMode::Endless, GameplayMode::Time, GameplayMode::Treasure,
                                                  GameplayMode::Coop};

// The playable mode of that exact name ("Endless", "Time", "Treasure", "Coop"); nothing for any
// other text, "Event" included. The command line and the scripts read modes through it.
constexpr std::optional<GameplayMode> ParseGameplayMode(std::string_view name) {
    for (GameplayMode m : kPlayableModes)
        if (name == ToString(m)) return m;
    return std::nullopt;
}

constexpr std::string_view ToString(TypeEquipment v) {
    switch (v) {
        case TypeEquipment::FLAG: return "FLAG";
        case TypeEquipment::SKIN: return "SKIN";
        case TypeEquipment::CUSTOMIZE: return "CUSTOMIZE";
        case TypeEquipment::MASK: return "MASK";
    }
    return {};
}

constexpr std::string_view ToString(TypeItem v) {
    switch (v) {
        case TypeItem::Coin: return "Coin";
        case TypeItem::Key: return "Key";
    }
    return {};
}

constexpr std::string_view ToString(BoosterType v) {
    switch (v) {
        case BoosterType::Speed: return "Speed";
        case BoosterType::Magnet: return "Magnet";
        case BoosterType::Zoom: return "Zoom";
        case BoosterType::Score: return "Score";
        case BoosterType::Invicibility: return "Invicibility";
        case BoosterType::Longer: return "Longer";
    }
    return {};
}

constexpr std::string_view ToString(TypeGift v) {
    switch (v) {
        case TypeGift::GOLD: return "GOLD";
        case TypeGift::MINI_CEW: return "MINI_CEW";
        case TypeGift::X5_GOLD: return "X5_GOLD";
        case TypeGift::FLAG: return "FLAG";
        case TypeGift::SKIN: return "SKIN";
        case TypeGift::PET: return "PET";
    }
    return {};
}

constexpr std::string_view ToString(TypeDialogReward v) {
    switch (v) {
        case TypeDialogReward::LUCKY_WHEEL: return "LUCKY_WHEEL";
        case TypeDialogReward::END_GAME: return "END_GAME";
        case TypeDialogReward::NEW_LEVEL: return "NEW_LEVEL";
        case TypeDialogReward::GIFT_BOX: return "GIFT_BOX";
    }
    return {};
}

constexpr std::string_view ToString(RewardAdStatus v) {
    switch (v) {
        case RewardAdStatus::NoInternet: return "NoInternet";
        case RewardAdStatus::ShowVideoReward: return "ShowVideoReward";
        case RewardAdStatus::ShowInterstitialReward: return "ShowInterstitialReward";
        case RewardAdStatus::NoVideoNoInterstitialReward: return "NoVideoNoInterstitialReward";
    }
    return {};
}

}  // namespace game
