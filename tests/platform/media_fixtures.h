#pragma once
// Creatives the cross-promotion tests make themselves: a PNG (SDL_image), an animated GIF
// (written byte by byte: 7-bit colour codes, the LZW table cleared before it ever widens the
// codes past 8 bits) and a short MP4 (FFmpeg's MPEG-4 encoder). Nothing is downloaded.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace promo_test {

// A w x h picture: a colour wash with a white band, so a screenshot shows it is the real thing.
inline bool WritePng(const std::filesystem::path& file, int w, int h, std::uint8_t hue) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            const bool band = y > h / 3 && y < h / 2;
            p[0] = band ? 255 : static_cast<std::uint8_t>(hue + x * 120 / w);
            p[1] = band ? 255 : static_cast<std::uint8_t>(60 + y * 150 / h);
            p[2] = band ? 255 : static_cast<std::uint8_t>(200 - hue / 2);
            p[3] = 255;
        }
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// An animated GIF of `frames` frames; frame f shows a square at a different place.
inline std::string MakeGif(int w, int h, int frames) {
    std::string g = "GIF89a";
    auto u16 = [&g](int v) {
        g.push_back(static_cast<char>(v & 0xFF));
        g.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    u16(w);
    u16(h);
    g += static_cast<char>(0xF6);  // a global table of 128 colours
    g += '\0';
    g += '\0';
    for (int i = 0; i < 128; ++i) {
        g += static_cast<char>(i * 2);
        g += static_cast<char>(255 - i * 2);
        g += static_cast<char>((i * 37) & 0xFF);
    }
    g += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int f = 0; f < frames; ++f) {
        g += std::string("\x21\xF9\x04\x00", 4);
        u16(10);  // 100 ms
        g += std::string("\x00\x00", 2);
        g += '\x2C';
        u16(0);
        u16(0);
        u16(w);
        u16(h);
        g += '\0';
        g += '\x07';  // codes start at 8 bits: 128 colours, clear 128, end 129
        std::string codes;
        int sinceClear = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (sinceClear == 0) codes += static_cast<char>(128);
                const bool square = x / 8 == f % (w / 8) && y < h / 2;
                codes += static_cast<char>(square ? 127 : (x + y) % 100);
                if (++sinceClear == 100) sinceClear = 0;
            }
        codes += static_cast<char>(129);
        for (std::size_t i = 0; i < codes.size(); i += 255) {
            const std::string block = codes.substr(i, 255);
            g += static_cast<char>(block.size());
            g += block;
        }
        g += '\0';
    }
    g += '\x3B';
    return g;
}

// A short MPEG-4 video in an MP4 file: `frames` frames at 10 per second of a moving bar.
inline bool WriteMp4(const std::filesystem::path& file, int w, int h, int frames) {
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", file.c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = codec ? avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* enc = codec ? avcodec_alloc_context3(codec) : nullptr;
    bool ok = stream && enc;
    if (ok) {
        enc->width = w;
        enc->height = h;
        enc->pix_fmt = AV_PIX_FMT_YUV420P;
        enc->time_base = {1, 10};
        enc->framerate = {10, 1};
        enc->gop_size = 5;
        if (format->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(enc, codec, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, enc) >= 0;
        stream->time_base = enc->time_base;
    }
    ok = ok && avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    if (ok) {
        frame->format = enc->pix_fmt;
        frame->width = w;
        frame->height = h;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    auto drain = [&] {
        while (avcodec_receive_packet(enc, packet) == 0) {
            av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    for (int i = 0; ok && i < frames; ++i) {
        av_frame_make_writable(frame);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame->data[0][y * frame->linesize[0] + x] =
                    static_cast<std::uint8_t>(std::abs(x - (i * w / frames)) < w / 10 ? 235 : 60 + y);
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x) {
                frame->data[1][y * frame->linesize[1] + x] = static_cast<std::uint8_t>(90 + i * 8);
                frame->data[2][y * frame->linesize[2] + x] = 180;
            }
        frame->pts = i;
        ok = avcodec_send_frame(enc, frame) >= 0;
        drain();
    }
    if (ok) {
        avcodec_send_frame(enc, nullptr);
        drain();
        av_write_trailer(format);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    if (format && format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace promo_test
