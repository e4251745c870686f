#pragma once
// A looping video for a texture: the cross-promotion creatives (.mp4). FFmpeg's libavformat and
// libavcodec decode on a worker thread, libswscale scales each frame to fit a box and turns it
// into RGBA, and the newest frame due is handed to the game's thread through TakeFrame (once a
// frame, from the main loop). Frames are paced by their timestamps in real time; at the end the
// video starts over.
//
//   platform::VideoDecoder video;
//   if (video.Open(cacheFile, 480, 270, error)) ...
//   every frame: if (video.TakeFrame(image)) engine::Textures::Update(texture, image);
//
// Only local files are opened (FFmpeg's protocol list is held to "file"): a promotion video is
// downloaded through the game's own https client, with its size cap, and played from the cache.

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/image.h"

namespace platform {

class VideoDecoder {
public:
    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Reads the file's header, finds its video stream and starts decoding. False (with the
    // reason) when it is not a video FFmpeg can decode or it is larger than 4096 a side.
    bool Open(const std::filesystem::path& file, int maxWidth, int maxHeight, std::string& error);
    // Stops the worker; a later Open starts again.
    void Close();
    // The newest frame decoded since the last call, into `frame`; false when there is none.
    bool TakeFrame(engine::Image& frame);
    // The first frame has been decoded (the player is "prepared").
    bool Prepared() const { return prepared_.load(); }
    bool IsOpen() const { return worker_.joinable(); }
    // Frames decoded so far, loops included (tests).
    int FramesDecoded() const { return decoded_.load(); }
    // The size frames come in.
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    struct Context;
    void Run(Context* context);

    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> prepared_{false};
    std::atomic<int> decoded_{0};
    std::mutex mutex_;
    engine::Image pending_;
    bool hasPending_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
