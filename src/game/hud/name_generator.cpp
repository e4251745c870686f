/*
 * Draws random display names from a fixed list compiled into the program. GetRandomNames copies
 * the list into a local pool, shuffles that copy as far as it needs and turns the picks into
 * strings; when the list runs out it starts another round over the same pool and marks the names
 * with the round's number. The list is constant and nothing is remembered between calls but the
 * shared random generator's state, so two calls may return the same names.
 */
#include "game/hud/name_generator.h"

#include <array>
#include <utility>

#include "engine/random.h"

namespace game {

namespace {

// Distinct names in a result rest on this list: the draw swaps positions and does not compare
// text, so an entry given twice could come out twice in one round. An entry equal to another one
// plus a space and a number could also clash with a later round's name. The array's size comes
// from its entries, and the code below follows it.
constexpr auto kNames = std::to_array<std::string_view>({
    "NoodleKing",    "SirWiggles",  "Slinkster",    "WormZilla",    "CaptainCoil", "Zigzagger",     "Snackattack",
    "LoopDeLoop",    "GigaNoodle",  "TinyTerror",   "MegaMunch",    "SpiralSam",   "CurlyFries",    "Wigglebutt",
    "NeonNoodle",    "Slitherella", "BoopSnoot",    "CrunchTime",   "Doodlebug",   "Yumzilla",      "GrubHub99",
    "TwistyMcTwist", "PixelPython", "LazyLoop",     "ChompChamp",   "Glowworm",    "Squiggles",     "Wormageddon",
    "NomNomNinja",   "Sneaky_Pete", "Bendy",        "CoilCrusher",  "DizzyDino",   "Zoomba",        "Whiplash",
    "TurboTail",     "Slurp",       "BigBite",      "Mr_Slinky",    "LadyLoops",   "Kurly",         "Snakey_Jakey",
    "Munchkin",      "Twirl",       "Nibbler",      "Gobbler",      "ZippyZed",    "Rumbler",       "Wormy_McWormface",
    "SlimeTime",     "Jellybean",   "CandyCrawler", "GummyGuru",    "Sprinkles",   "Pretzel",       "Macaroni",
    "Spaghettio",    "RamenRider",  "UdonUnicorn",  "Linguini",     "Fusilli",     "Penne_Pal",     "Tortellini",
    "Ravioli_Rex",   "Gnocchi",     "Fettuccine",   "Vermicelli",   "Orzo",        "Pho_Real",      "SobaSlider",
    "Wiggle_Wizard", "SlitherSage", "LoopLord",     "CoilQueen",    "TailTitan",   "NoodleNinja",   "SpinDoctor",
    "Corkscrew",     "Helix",       "Twister",      "Vortex",       "Cyclone",     "Typhoon",       "Tornado_Tom",
    "Whirlpool",     "Swirly",      "Ribbon",       "Streamer",     "Lasso",       "Yoyo",          "Slinky_Dink",
    "Bungee",        "Elastic",     "Rubberband",   "Zigzag_Zoe",   "Meander",     "Wander",        "Drifter",
    "Roamer",        "Rambler",     "Voyager",      "Nomad",        "Scout",       "Pathfinder",    "Trailblazer",
    "Sidewinder",    "Rattler",     "ViperVee",     "Mamba_Mia",    "Boa_Boy",     "Anaconda_Andy", "Python_Pam",
    "Asp",           "Adder",       "Krait",        "Taipan",       "Garter",      "Kingsnake",     "Milky",
    "Cornsnake",     "Hognose",     "Bullsnake",    "Coachwhip",    "Wormtastic",  "Squirmy",       "Squirm_Lord",
    "Writhe",        "Undulate",    "Slither_Me",   "Wriggle_Room", "Jiggly",      "Wobble",        "Jello",
    "Bouncy",        "Springy",     "Boing",        "Sproing",      "Flopsy",      "Mopsy",         "Noodle_Doodle",
    "Snacky",        "Crumbs",      "Biscuit",      "Muffin",       "Cupcake",     "Donut_Dan",     "Bagel",
    "Croissant",     "Waffles",     "Pancake",      "Syrup",        "Honeybun",    "Caramel",       "Toffee",
    "Fudge",         "Nougat",      "Marzipan",     "Licorice",     "Taffy",       "Lollipop",      "Gumdrop",
    "Bonbon",        "Truffle",     "Praline",      "Brownie",      "Churro",      "Mochi",         "Dango",
    "Boba",          "Tapioca",     "Custard",      "Pudding",      "Sundae",      "Sorbet",        "Gelato",
    "Popsicle",      "Slushie",     "Milkshake",    "Smoothie",     "Lemonade",    "Soda_Pop",      "Fizz",
    "Bubbles",       "Sparkle",     "Glitter",      "Shimmer",      "Twinkle",     "Comet",         "Meteor",
    "Asteroid",      "Nebula",      "Quasar",       "Pulsar",       "Galaxy_Gal",  "Cosmo",         "Astro",
    "Rocket",        "Orbit",       "Zenith",       "Eclipse",      "Solstice",    "Aurora",        "Nova",
    "Supernova",     "Stardust",    "Moonbeam",     "Sunbeam",      "Rainbow",     "Prism",         "Spectrum",
    "Neon",          "Laser",       "Plasma",       "Photon",       "Quantum",     "Atomic",        "Turbo",
    "Nitro",         "Blaze",       "Flare",        "Ember",        "Spark",       "Flash",         "Bolt",
    "Thunder",       "Storm",       "Blizzard",     "Frosty",       "Icicle",      "Snowflake",     "Avalanche",
    "Glacier",       "Tundra",      "Pebble",       "Boulder",      "Rocky",       "Gravel",        "Sandy",
    "Dusty",         "Muddy",       "Puddle",       "Splash",       "Drizzle",     "Sprinkle",      "Misty",
    "Foggy",         "Cloudy",      "Breezy",       "Gusty",        "Windy",       "Zephyr",        "Pickles",
    "Noodles",       "Beans",       "Peanut",       "Cashew",       "Pistachio",   "Walnut",        "Hazelnut",
    "Acorn",         "Chestnut",    "Coconut",      "Mango",        "Papaya",      "Kiwi",          "Banana_Rama",
    "Cherry_Bomb",   "Blueberry",   "Raspberry",    "Strawberry",   "Gooseberry",  "Elderberry",    "Plum",
    "Peachy",        "Apricot",     "Nectarine",    "Tangerine",    "Clementine",  "Lime_Light",    "Lemon_Drop",
    "Grapefruit",    "Melon",       "Watermelon",   "Pumpkin",      "Turnip",      "Radish",        "Carrot_Top",
    "Broccoli",      "Zucchini",    "Eggplant",     "Potato",       "Tater_Tot",   "Hashbrown",     "Nacho",
    "Taco",          "Burrito",     "Quesadilla",   "Tamale",       "Dumpling",    "Wonton",        "Eggroll",
    "Sushi",         "Tempura",     "Wasabi",       "Sriracha",     "Jalapeno",    "Paprika",       "Cinnamon",
    "Nutmeg",        "Ginger",      "Pepper",       "Salty",        "Saucy",       "Spicy",         "Zesty",
    "Tangy",         "Crispy",      "Crunchy",      "Chewy",        "Gooey",       "Fluffy",        "Squishy",
    "Wiggly_Whiz",   "Slippy",      "Sloppy_Joe",   "Grumpy",       "Sleepy",      "Sneezy",        "Dopey_Dash",
    "Bashful",       "Happy_Feet",  "Chuckles",     "Giggles",      "Snickers",    "Hiccup",        "Burp",
    "Yawn",          "Snooze",      "Zzz_Worm",     "NightOwl",     "EarlyBird",   "Hotshot",       "Maverick",
    "Rogue",         "Bandit",      "Outlaw",       "Renegade",     "Rebel",       "Ranger",        "Knight",
    "Paladin",       "Wizard",      "Sorcerer",     "Warlock",
});

}  // namespace

// The span looks at the constant array, which lives as long as the program, so a caller may keep
// it and the views in it.
std::span<const std::string_view> NameGenerator::AllNames() { return kNames; }

std::vector<std::string> NameGenerator::GetRandomNames(int n) {
    std::vector<std::string> out;
    // Has to come before reserve: a negative n cast to std::size_t would become a huge number.
    if (n <= 0) return out;
    out.reserve(static_cast<std::size_t>(n));
    // Copies only the views, not the characters, and gives the shuffle an array it may reorder,
    // which the constant kNames is not.
    std::array<std::string_view, kNames.size()> pool = kNames;
    const int size = static_cast<int>(pool.size());
    // A full round gives every entry once, and rounds go on until n names are out. With a list of
    // three names and n = 5, round 0 gives all three and round 1 gives two more, stopping partway.
    // The pool is not reset between rounds, as any starting order serves the shuffle equally well.
    for (int round = 0; static_cast<int>(out.size()) < n; ++round) {
        // A partial shuffle: each pick takes a random name from the part not drawn yet.
        for (int i = 0; i < size && static_cast<int>(out.size()) < n; ++i) {
            // Range leaves out its upper end, so the index stays within the pool; slots before i
            // hold names already drawn this round and are out of reach. At i = size - 1 the only
            // choice is the slot itself, and the swap changes nothing.
            std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(engine::Random::Range(i, size))]);
            std::string name(pool[static_cast<std::size_t>(i)]);
            // Round 0 names stay plain and round 1 adds a 2, so Bendy becomes "Bendy 2" the second
            // time. ScoreBoard::Start leads to a request for at most 144 names, fewer than the
            // list holds, so those carry no number.
            if (round > 0) name += " " + std::to_string(round + 1);
            out.push_back(std::move(name));
        }
    }
    return out;
}

}  // namespace game
