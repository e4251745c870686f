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
};
Store& TheStore() {
    static Store store;
    return store;
}
}  // namespace

TextureId Textures::Add(Image image, std::string name) {
    Store& s = TheStore();
    std::uint32_t id = static_cast<std::uint32_t>(s.entries.size());
    if (!name.empty()) s.byName[name] = id;
    s.entries.push_back({std::make_unique<Image>(std::move(image)), 1, std::move(name)});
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
    if (!e.name.empty()) s.byName.erase(e.name);
    e.image.reset();
    ++e.version;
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

std::size_t Textures::Count() { return TheStore().entries.size() - 1; }

}  // namespace engine
