#include "engine/render/texture.h"

namespace engine {
namespace {
struct Entry {
    std::unique_ptr<Image> image;
    std::uint32_t version = 0;
    std::string name;
};
std::vector<Entry> MakeEntries() {
    std::vector<Entry> v;
    v.emplace_back();
    return v;
}
struct Store {
    std::vector<Entry> entries = MakeEntries();  // id 0 stays empty
    std::unordered_map<std::string, std::uint32_t> byName;
    std::vector<std::uint32_t> freeIds;  // removed ids, reused so re-rastered texts do not grow the store
};
Store& TheStore() {
    static Store store;
    return store;
}
}  // namespace

TextureId Textures::Add(Image image, std::string name) {
    Store& s = TheStore();
    std::uint32_t id;
    if (!s.freeIds.empty()) {
        id = s.freeIds.back();
        s.freeIds.pop_back();
        Entry& e = s.entries[id];
        // The version keeps rising across reuse, so a backend never mistakes new pixels for old.
        e.image = std::make_unique<Image>(std::move(image));
        ++e.version;
        e.name = std::move(name);
    } else {
        id = static_cast<std::uint32_t>(s.entries.size());
        s.entries.push_back({std::make_unique<Image>(std::move(image)), 1, std::move(name)});
    }
    if (!s.entries[id].name.empty()) s.byName[s.entries[id].name] = id;
    return TextureId{id};
}

void Textures::Update(TextureId id, Image image) {
    Store& s = TheStore();
    if (!id || id.value >= s.entries.size()) return;
    Entry& e = s.entries[id.value];
    if (!e.image) e.image = std::make_unique<Image>();
    *e.image = std::move(image);
    ++e.version;
}

void Textures::Remove(TextureId id) {
    Store& s = TheStore();
    if (!id || id.value >= s.entries.size()) return;
    Entry& e = s.entries[id.value];
    if (!e.image) return;  // already removed
    if (!e.name.empty()) s.byName.erase(e.name);
    e.name.clear();
    e.image.reset();
    ++e.version;
    s.freeIds.push_back(id.value);
}

const Image* Textures::Get(TextureId id) {
    Store& s = TheStore();
    if (!id || id.value >= s.entries.size()) return nullptr;
    return s.entries[id.value].image.get();
}

std::uint32_t Textures::Version(TextureId id) {
    Store& s = TheStore();
    if (!id || id.value >= s.entries.size()) return 0;
    return s.entries[id.value].version;
}

TextureId Textures::Find(std::string_view name) {
    Store& s = TheStore();
    auto it = s.byName.find(std::string(name));
    return it == s.byName.end() ? TextureId{} : TextureId{it->second};
}

std::size_t Textures::Count() { return TheStore().entries.size() - 1 - TheStore().freeIds.size(); }

}  // namespace engine
