// Entry point of the game. For now it runs the engine headless for a number of frames.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "engine/world.h"

int main(int argc, char** argv) {
    int frames = 60;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    engine::World world;
    for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    engine::Log::Info("ran " + std::to_string(frames) + " frames");
    return 0;
}
