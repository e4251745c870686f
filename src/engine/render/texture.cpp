#include "engine/render/texture.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/log.h"

namespace engine {
namespace {
struct Entry {
    std::unique_ptr<Image> image;
    Textures::MakeImage make;  // set while a deferred picture waits to be drawn
    bool drawing = false;      // its drawing function is running (on this thread or a worker)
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

    // Every call locks the store: a worker draws pictures while the main thread registers,
    // looks up and uploads others. Drawing functions run with it unlocked.
    std::mutex mutex;
    std::condition_variable drawn;  // a picture's drawing ended
    std::thread worker;
    bool workerBusy = false;
    bool stopping = false;

    ~Store() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        if (worker.joinable()) worker.join();
    }
};
Store& TheStore() {
    static Store store;
    return store;
}
using Lock = std::unique_lock<std::mutex>;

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

// Draws a waiting deferred picture, with the store unlocked meanwhile: the drawing function may
// register or look up other textures (the store can grow), so the entry is found again by id.
// Called with `lock` held; returns with it held.
void Draw(Lock& lock, std::uint32_t id) {
    Store& s = TheStore();
    const std::uint32_t version = s.entries[id].version;
    Textures::MakeImage make;
    std::swap(make, s.entries[id].make);
    s.entries[id].drawing = true;
    lock.unlock();
    Image image = make();
    make = nullptr;  // what it holds goes before the store is locked again
    lock.lock();
    Entry& e = s.entries[id];
    e.drawing = false;
    --s.waitingCount;
    s.drawn.notify_all();
    if (e.version != version) return;  // replaced or removed while it was being drawn
    if (image.width != e.size.width || image.height != e.size.height) {
        Log::Warning("Texture '" + e.name + "' was registered as " + std::to_string(e.size.width) + "x" +
                     std::to_string(e.size.height) + " but drew " + std::to_string(image.width) + "x" +
                     std::to_string(image.height) + "; sprites cut from it are out of proportion");
        e.size = {image.width, image.height};
    }
    e.image = std::make_unique<Image>(std::move(image));
}

// The oldest waiting picture nobody draws yet, taken off the queue; 0 when there is none.
std::uint32_t NextWaiting() {
    Store& s = TheStore();
    while (!s.waiting.empty()) {
        const std::uint32_t id = s.waiting.front();
        s.waiting.pop_front();
        // Drawn already (asked for), replaced or removed since it was registered: nothing to do.
        if (s.entries[id].make) return id;
    }
    return 0;
}

void WorkerLoop() {
    Store& s = TheStore();
    Lock lock(s.mutex);
    while (!s.stopping) {
        const std::uint32_t id = NextWaiting();
        if (!id) break;
        Draw(lock, id);
    }
    s.workerBusy = false;
}
}  // namespace

TextureId Textures::Add(Image image, std::string name) {
    Lock lock(TheStore().mutex);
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
    Lock lock(s.mutex);
    const std::uint32_t id = Register(std::move(name));
    Entry& e = s.entries[id];
    e.make = std::move(make);
    e.size = {width, height};
    ++s.waitingCount;
    s.waiting.push_back(id);
    return TextureId{id};
}

void Textures::Update(TextureId id, Image image) {
    Lock lock(TheStore().mutex);
    Entry* e = Lookup(id);
    if (!e) return;
    DropMake(*e);
    e->size = {image.width, image.height};
    if (!e->image) e->image = std::make_unique<Image>();
    *e->image = std::move(image);
    ++e->version;
}

Image* Textures::Reshape(TextureId id, int width, int height) {
    Lock lock(TheStore().mutex);
    Entry* e = Lookup(id);
    if (!e || !e->image || e->make || e->drawing || width <= 0 || height <= 0) return nullptr;
    Image& image = *e->image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    e->size = {width, height};
    ++e->version;
    return &image;
}

void Textures::Remove(TextureId id) {
    Lock lock(TheStore().mutex);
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
    Store& s = TheStore();
    Lock lock(s.mutex);
    if (!Lookup(id)) return nullptr;
    if (s.entries[id.value].make) Draw(lock, id.value);
    // Being drawn by a worker: its pixels are needed now, so this waits for them.
    s.drawn.wait(lock, [&] { return !s.entries[id.value].drawing; });
    return s.entries[id.value].image.get();
}

std::optional<TextureSize> Textures::Size(TextureId id) {
    Lock lock(TheStore().mutex);
    const Entry* e = Lookup(id);
    if (!e || !e->Held()) return std::nullopt;
    return e->size;
}

std::uint32_t Textures::Version(TextureId id) {
    Lock lock(TheStore().mutex);
    const Entry* e = Lookup(id);
    return e ? e->version : 0;
}

TextureId Textures::Find(std::string_view name) {
    Store& s = TheStore();
    Lock lock(s.mutex);
    auto it = s.byName.find(name);
    return it == s.byName.end() ? TextureId{} : TextureId{it->second};
}

std::size_t Textures::Count() {
    Lock lock(TheStore().mutex);
    return TheStore().entries.size() - 1 - TheStore().freeIds.size();
}

bool Textures::IsWaiting(TextureId id) {
    Lock lock(TheStore().mutex);
    const Entry* e = Lookup(id);
    return e && e->make;
}

std::size_t Textures::WaitingCount() {
    Lock lock(TheStore().mutex);
    return TheStore().waitingCount;
}

int Textures::WarmDeferred(std::chrono::steady_clock::duration budget) {
    Store& s = TheStore();
    const auto start = std::chrono::steady_clock::now();
    Lock lock(s.mutex);
    int drawn = 0;
    while (true) {
        if (drawn > 0 && std::chrono::steady_clock::now() - start >= budget) break;
        const std::uint32_t id = NextWaiting();
        if (!id) break;
        Draw(lock, id);
        ++drawn;
    }
    return drawn;
}

bool Textures::WarmOnWorker() {
    Store& s = TheStore();
    Lock lock(s.mutex);
    if (s.workerBusy) return true;
    if (s.waitingCount == 0 || s.waiting.empty() || s.stopping) return false;
    if (s.worker.joinable()) {
        // The last one has finished (it is not busy); it is joined before the next starts.
        std::thread done = std::move(s.worker);
        lock.unlock();
        done.join();
        lock.lock();
        if (s.workerBusy) return true;
    }
    s.workerBusy = true;
    try {
        s.worker = std::thread(WorkerLoop);
    } catch (const std::system_error& error) {
        s.workerBusy = false;
        Log::Warning(std::string("Textures: no worker thread to draw pictures on (") + error.what() +
                     "); they are drawn on the main thread");
        return false;
    }
    return true;
}

void Textures::FinishWorker() {
    Store& s = TheStore();
    std::thread done;
    {
        Lock lock(s.mutex);
        done = std::move(s.worker);
    }
    if (done.joinable()) done.join();
}

void Textures::SetLoadingWarmBudget(std::chrono::steady_clock::duration budget) {
    Lock lock(TheStore().mutex);
    TheStore().loadingWarmBudget = std::max(budget, std::chrono::steady_clock::duration::zero());
}

std::chrono::steady_clock::duration Textures::LoadingWarmBudget() {
    Lock lock(TheStore().mutex);
    return TheStore().loadingWarmBudget;
}

}  // namespace engine
