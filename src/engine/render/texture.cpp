#include "engine/render/texture.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string_view>

#include "engine/log.h"

namespace engine {
namespace {
struct Entry {
    std::unique_ptr<Image> image;
    Textures::MakeImage make;  // set while a deferred picture waits to be drawn
    TextureSize size;          // of the picture, known before a deferred one is drawn
    std::uint32_t version = 0;
    std::string name;

    bool Held() const { return image != nullptr || make != nullptr; }
};
std::vector<Entry> MakeEntries() {
    std::vector<Entry> v;
    v.emplace_back();
    return v;
}
// Names are looked up by view, so finding a picture by a key built in a buffer allocates nothing.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
struct Store {
    std::vector<Entry> entries = MakeEntries();  // id 0 stays empty
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> byName;
    std::vector<std::uint32_t> freeIds;  // removed ids, reused so re-rastered texts do not grow the store
    std::deque<std::uint32_t> waiting;   // deferred ids in registration order (some may be drawn by now)
    std::size_t waitingCount = 0;        // entries whose `make` is still set
    std::chrono::steady_clock::duration loadingWarmBudget{};
};
Store& TheStore() {
    static Store store;
    return store;
}

Entry* Lookup(TextureId id) {
    Store& s = TheStore();
    if (!id || id.value >= s.entries.size()) return nullptr;
    return &s.entries[id.value];
}

// Forgets a deferred picture's drawing function (it was drawn, replaced or removed).
void DropMake(Entry& e) {
    if (!e.make) return;
    e.make = nullptr;
    --TheStore().waitingCount;
}

// Takes a free id (or a new one) for a picture named `name`.
std::uint32_t Register(std::string name) {
    Store& s = TheStore();
    std::uint32_t id;
    if (!s.freeIds.empty()) {
        id = s.freeIds.back();
        s.freeIds.pop_back();
        // The version keeps rising across reuse, so a backend never mistakes new pixels for old.
        ++s.entries[id].version;
    } else {
        id = static_cast<std::uint32_t>(s.entries.size());
        s.entries.emplace_back();
        s.entries[id].version = 1;
    }
    Entry& e = s.entries[id];
    e.name = std::move(name);
    if (!e.name.empty()) s.byName[e.name] = id;
    return id;
}

// Draws a waiting deferred picture. The drawing function may register or look up other textures
// (the store can grow meanwhile), so the entry is found again by id afterwards.
void Draw(std::uint32_t id) {
    Store& s = TheStore();
    const std::uint32_t version = s.entries[id].version;
    Textures::MakeImage make;
    std::swap(make, s.entries[id].make);
    --s.waitingCount;
    Image image = make();
    Entry& e = s.entries[id];
    if (e.version != version) return;  // replaced or removed while it was being drawn
    if (image.width != e.size.width || image.height != e.size.height) {
        Log::Warning("Texture '" + e.name + "' was registered as " + std::to_string(e.size.width) + "x" +
                     std::to_string(e.size.height) + " but drew " + std::to_string(image.width) + "x" +
                     std::to_string(image.height) + "; sprites cut from it are out of proportion");
        e.size = {image.width, image.height};
    }
    e.image = std::make_unique<Image>(std::move(image));
}
}  // namespace

TextureId Textures::Add(Image image, std::string name) {
    const TextureSize size{image.width, image.height};
    const std::uint32_t id = Register(std::move(name));
    Entry& e = TheStore().entries[id];
    e.image = std::make_unique<Image>(std::move(image));
    e.size = size;
    return TextureId{id};
}

TextureId Textures::AddDeferred(std::string name, int width, int height, MakeImage make) {
    if (width <= 0 || height <= 0 || !make) {
        Log::Warning("Texture '" + name + "' registered with size " + std::to_string(width) + "x" +
                     std::to_string(height) + (make ? "" : " and nothing to draw it") + "; not registered");
        return {};
    }
    Store& s = TheStore();
    const std::uint32_t id = Register(std::move(name));
    Entry& e = s.entries[id];
    e.make = std::move(make);
    e.size = {width, height};
    ++s.waitingCount;
    s.waiting.push_back(id);
    return TextureId{id};
}

void Textures::Update(TextureId id, Image image) {
    Entry* e = Lookup(id);
    if (!e) return;
    DropMake(*e);
    e->size = {image.width, image.height};
    if (!e->image) e->image = std::make_unique<Image>();
    *e->image = std::move(image);
    ++e->version;
}

void Textures::Remove(TextureId id) {
    Entry* e = Lookup(id);
    if (!e || !e->Held()) return;  // already removed
    Store& s = TheStore();
    if (!e->name.empty()) s.byName.erase(e->name);
    e->name.clear();
    e->image.reset();
    DropMake(*e);
    e->size = {};
    ++e->version;
    s.freeIds.push_back(id.value);
}

const Image* Textures::Get(TextureId id) {
    Entry* e = Lookup(id);
    if (!e) return nullptr;
    if (e->make) Draw(id.value);
    return TheStore().entries[id.value].image.get();
}

std::optional<TextureSize> Textures::Size(TextureId id) {
    const Entry* e = Lookup(id);
    if (!e || !e->Held()) return std::nullopt;
    return e->size;
}

std::uint32_t Textures::Version(TextureId id) {
    const Entry* e = Lookup(id);
    return e ? e->version : 0;
}

TextureId Textures::Find(std::string_view name) {
    Store& s = TheStore();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? TextureId{} : TextureId{it->second};
}

std::size_t Textures::Count() { return TheStore().entries.size() - 1 - TheStore().freeIds.size(); }

bool Textures::IsWaiting(TextureId id) {
    const Entry* e = Lookup(id);
    return e && e->make;
}

std::size_t Textures::WaitingCount() { return TheStore().waitingCount; }

int Textures::WarmDeferred(std::chrono::steady_clock::duration budget) {
    Store& s = TheStore();
    const auto start = std::chrono::steady_clock::now();
    int drawn = 0;
    while (!s.waiting.empty()) {
        if (drawn > 0 && std::chrono::steady_clock::now() - start >= budget) break;
        const std::uint32_t id = s.waiting.front();
        s.waiting.pop_front();
        // Drawn already (asked for), replaced or removed since it was registered: nothing to do.
        if (!s.entries[id].make) continue;
        Draw(id);
        ++drawn;
    }
    return drawn;
}

void Textures::SetLoadingWarmBudget(std::chrono::steady_clock::duration budget) {
    TheStore().loadingWarmBudget = std::max(budget, std::chrono::steady_clock::duration::zero());
}

std::chrono::steady_clock::duration Textures::LoadingWarmBudget() { return TheStore().loadingWarmBudget; }

}  // namespace engine
