/*
 * Decodes a local video on a worker thread and keeps the newest due frame ready as an RGBA image.
 * Open builds the FFmpeg state in a Context and hands it to the worker, whose Run reads packets,
 * decodes them, waits for each frame's time, scales the picture and copies it into pending_.
 * TakeFrame swaps pending_ out on the caller's thread; mutex_ guards pending_ and hasPending_,
 * while the flags and the frame counter are atomics. Close raises stop_ and joins the worker, and
 * Open calls it first, so two workers do not run at once.
 */
#include "platform/media/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

constexpr int kMaxSide = 4096;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

struct VideoDecoder::Context {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    int outWidth = 0, outHeight = 0;

    // Open fills the pointers step by step and FFmpeg's free functions accept null, so an early
    // return from Open releases just what had been made by then.
    ~Context() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

VideoDecoder::~VideoDecoder() { Close(); }

void VideoDecoder::Close() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    // Lowered again after the join: the worker of a later Open would otherwise leave its loop at
    // once.
    stop_ = false;
    prepared_ = false;
    decoded_ = 0;
    std::lock_guard lock(mutex_);
    // A frame left over from the old video must not come out of the next TakeFrame.
    hasPending_ = false;
}

bool VideoDecoder::Open(const std::filesystem::path& file, int maxWidth, int maxHeight, std::string& error) {
    Close();
    auto context = std::make_unique<Context>();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int r = avformat_open_input(&context->format, file.c_str(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed here
    // whether the open worked or not.
    av_dict_free(&options);
    if (r < 0) {
        error = "cannot open the video: " + AvError(r);
        return false;
    }
    if ((r = avformat_find_stream_info(context->format, nullptr)) < 0) {
        error = "cannot read the video's streams: " + AvError(r);
        return false;
    }
    const AVCodec* codec = nullptr;
    context->stream = av_find_best_stream(context->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (context->stream < 0 || !codec) {
        error = "the file holds no video it can decode";
        return false;
    }
    AVStream* stream = context->format->streams[context->stream];
    context->codec = avcodec_alloc_context3(codec);
    if (!context->codec || avcodec_parameters_to_context(context->codec, stream->codecpar) < 0 ||
        (r = avcodec_open2(context->codec, codec, nullptr)) < 0) {
        error = "cannot start the video decoder";
        return false;
    }
    const int w = context->codec->width, h = context->codec->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "the video is " + std::to_string(w) + "x" + std::to_string(h) + ", over the size allowed";
        return false;
    }
    // The tighter side of the box decides, and 1.0 keeps a small video from being enlarged. A
    // 1080x1920 video in a 480x270 box gets min(1, 0.444, 0.140625) and comes out as 151x270.
    const double scale =
        std::min({1.0, static_cast<double>(std::max(1, maxWidth)) / w, static_cast<double>(std::max(1, maxHeight)) / h});
    context->outWidth = std::max(1, static_cast<int>(w * scale));
    context->outHeight = std::max(1, static_cast<int>(h * scale));
    context->scaler = sws_getContext(w, h, context->codec->pix_fmt, context->outWidth, context->outHeight,
                                     AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    context->packet = av_packet_alloc();
    context->frame = av_frame_alloc();
    if (!context->scaler || !context->packet || !context->frame) {
        error = "cannot set up the video's scaler";
        return false;
    }
    context->timeBase = av_q2d(stream->time_base);
    width_ = context->outWidth;
    height_ = context->outHeight;
    // The worker owns the Context from here and deletes it when Run returns. width_ and height_
    // are set before the thread starts and Run does not touch them.
    worker_ = std::thread([this, c = context.release()] {
        Run(c);
        delete c;
    });
    return true;
}

bool VideoDecoder::TakeFrame(engine::Image& frame) {
    std::lock_guard lock(mutex_);
    if (!hasPending_) return false;
    // Swapping avoids copying pixels under the lock. The caller's old image becomes pending_,
    // which is why Run checks its size before writing into it.
    std::swap(frame, pending_);
    hasPending_ = false;
    return true;
}

void VideoDecoder::Run(Context* c) {
    using clock = std::chrono::steady_clock;
    engine::Image image(c->outWidth, c->outHeight);
    clock::time_point loopStart = clock::now();
    double firstPts = -1;
    bool anyFrameThisLoop = false;
    while (!stop_) {
        int r = av_read_frame(c->format, c->packet);
        if (r < 0) {
            // The end (or a broken tail): flush the decoder and start over from the beginning.
            avcodec_send_packet(c->codec, nullptr);
        } else if (c->packet->stream_index != c->stream) {
            av_packet_unref(c->packet);
            continue;
        } else {
            avcodec_send_packet(c->codec, c->packet);
            av_packet_unref(c->packet);
        }
        while (!stop_ && avcodec_receive_frame(c->codec, c->frame) == 0) {
            const std::int64_t ts = c->frame->best_effort_timestamp;
            double seconds = ts == AV_NOPTS_VALUE ? 0 : static_cast<double>(ts) * c->timeBase;
            // Times count from the first frame of the pass: if that one is stamped 2.0 s, a frame
            // stamped 2.5 s is due 0.5 s after loopStart. A frame already late is not waited for.
            if (firstPts < 0) firstPts = seconds;
            seconds -= firstPts;
            // Wait (in short steps, so Close is quick) until the frame is due.
            const auto due =
                loopStart + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
            while (!stop_ && clock::now() < due)
                std::this_thread::sleep_for(std::min<clock::duration>(due - clock::now(), std::chrono::milliseconds(10)));
            std::uint8_t* planes[4] = {image.rgba.data(), nullptr, nullptr, nullptr};
            int strides[4] = {c->outWidth * 4, 0, 0, 0};
            sws_scale(c->scaler, c->frame->data, c->frame->linesize, 0, c->frame->height, planes, strides);
            {
                std::lock_guard lock(mutex_);
                if (pending_.width != image.width || pending_.height != image.height)
                    pending_ = engine::Image(image.width, image.height);
                std::memcpy(pending_.rgba.data(), image.rgba.data(), image.rgba.size());
                // A frame nobody took is overwritten, so a slow caller skips pictures instead of
                // falling behind.
                hasPending_ = true;
            }
            anyFrameThisLoop = true;
            ++decoded_;
            prepared_ = true;
            av_frame_unref(c->frame);
        }
        if (r < 0) {
            if (!anyFrameThisLoop) return;  // nothing decodable: stop rather than spin
            // A decoder that was sent the null packet takes no more input until it is flushed, so
            // this has to come before the next pass.
            avcodec_flush_buffers(c->codec);
            if (av_seek_frame(c->format, c->stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return;
            loopStart = clock::now();
            firstPts = -1;
            anyFrameThisLoop = false;
        }
    }
}

}  // namespace platform
