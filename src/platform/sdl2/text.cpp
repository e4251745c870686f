#include "platform/sdl2/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/render/texture.h"

namespace platform {
namespace {

// The largest font file looked at: a big CJK collection is some tens of megabytes.
constexpr std::uintmax_t kMaxFontBytes = 64u * 1024 * 1024;

bool IsReadableFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxFontBytes) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Whether `path` is a font that draws: it opens, and a line of the game's letters and digits
// renders. A file of random bytes fails to open; a font cut off part-way often still opens
// (its table directory is at the start) and only fails once glyphs are drawn.
bool IsUsableFont(const std::filesystem::path& path) {
    if (!IsReadableFile(path)) return false;
    if (TTF_Init() != 0) return false;  // counted: paired with the TTF_Quit below
    bool usable = false;
    if (TTF_Font* font = TTF_OpenFont(path.c_str(), 32)) {
        SDL_Color white{255, 255, 255, 255};
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, "Wriggle Arena 0123456789", &w, &h) == 0 && w > 0 && h > 0) {
            if (SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Wriggle Arena 0123456789", white)) {
                usable = line->w > 0 && line->h > 0;
                SDL_FreeSurface(line);
            }
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
    return usable;
}

// fontconfig's answer for a bold sans-serif face. The command is a fixed string: nothing from
// outside the program ever reaches the shell.
std::filesystem::path AskFontconfig() {
    std::FILE* pipe = popen("fc-match -f '%{file}' sans:bold", "r");
    if (!pipe) return {};
    std::string out;
    // The loop stops at the end of the output or once 4096 bytes are held, so a runaway answer
    // cannot grow the string without limit.
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0 && out.size() < 4096) out.append(buffer, n);
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    // With no output this is an empty path, which IsReadableFile refuses, so the caller needs no
    // separate check for failure.
    return out;
}

}  // namespace

std::optional<FontFiles> FindFontFiles(const FontSearch& search) {
    auto single = [](const std::filesystem::path& file, std::string source) {
        return FontFiles{file, file, true, std::move(source)};
    };
    // A font named by the player is checked to draw, not only to exist: a file that is no font
    // (or only part of one) falls back like a missing one instead of leaving every label blank.
    if (!search.configured.empty()) {
        if (IsUsableFont(search.configured)) return single(search.configured, "the configured font");
        engine::Log::Warning("text: " + search.configured.string() +
                             " cannot be read as a TrueType font that draws; looking elsewhere");
    }
    if (search.useEnvironment) {
        const char* env = std::getenv("WRIGGLE_FONT");
        if (env && *env) {
            if (IsUsableFont(env)) return single(env, "$WRIGGLE_FONT");
            engine::Log::Warning(std::string("text: the font in WRIGGLE_FONT (") + env +
                                 ") cannot be read as a TrueType font that draws; looking elsewhere");
        }
    }
    // The system's DejaVu Sans, else the copy installed with the game.
    for (const auto& [folder, source] : {std::pair{search.systemFolder, std::string("DejaVu Sans")},
                                         std::pair{search.gameFolder, std::string("the game's DejaVu Sans")}}) {
        if (folder.empty()) continue;
        std::filesystem::path regular = folder / "DejaVuSans.ttf";
        std::filesystem::path bold = folder / "DejaVuSans-Bold.ttf";
        bool hasRegular = IsReadableFile(regular), hasBold = IsReadableFile(bold);
        if (hasRegular && hasBold) return FontFiles{regular, bold, false, source};
        if (hasRegular || hasBold) return single(hasRegular ? regular : bold, source);
    }
    if (search.askFontconfig) {
        std::filesystem::path file = AskFontconfig();
        if (IsReadableFile(file)) return single(file, "fontconfig");
    }
    engine::Log::Warning(
        "text: no TrueType font found (install fonts-dejavu-core or pass --font FILE); "
        "text is measured by estimate and not drawn");
    return std::nullopt;
}

// Returns null when no font is found, SDL_ttf does not start or the font does not open; the first
// two return before an object exists. The object is built only after TTF_Init succeeds, because
// its destructor calls TTF_Quit; that keeps the two calls paired even when the trial opening below
// fails.
std::unique_ptr<TtfTextRasterizer> TtfTextRasterizer::Create(const FontSearch& search) {
    std::optional<FontFiles> files = FindFontFiles(search);
    if (!files) return nullptr;
    if (TTF_Init() != 0) {
        engine::Log::Warning(std::string("text: SDL_ttf does not start: ") + TTF_GetError() +
                             "; text is measured by estimate and not drawn");
        return nullptr;
    }
    std::unique_ptr<TtfTextRasterizer> self(new TtfTextRasterizer(std::move(*files)));
    // Open one size now so a file that is not a font shows up at start, not mid-game.
    if (!self->FontFor(engine::TextStyle{})) return nullptr;
    engine::Log::Info("text: " + self->files_.source + " (" + self->files_.regular.string() + ")");
    return self;
}

// Fonts must be closed before TTF_Quit, since SDL_ttf has to be running while they are released.
TtfTextRasterizer::~TtfTextRasterizer() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
}

// Returns the cached font for a size and weight, opening it on first use, or null on failure. The
// cache owns the pointer, and a later call may flush it, so use it before calling this again and
// never close it.
TTF_Font* TtfTextRasterizer::FontFor(const engine::TextStyle& style) {
    float requested = std::isfinite(style.fontSize) ? style.fontSize : 32.0f;
    // A NaN or infinite size falls back to 32, and whatever remains is limited to 1..512 pixels.
    int size = std::clamp(static_cast<int>(std::lround(requested)), 1, 512);
    // Size and weight share one integer: 32 regular is 64, 32 bold is 65, so no two combinations
    // collide.
    int key = size * 2 + (style.bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Animated sizes could open a font per frame; keep the cache bounded.
    if (fonts_.size() >= 48) {
        // The whole cache goes at once, which invalidates every font pointer handed out earlier.
        for (auto& [k, font] : fonts_) TTF_CloseFont(font);
        fonts_.clear();
    }
    const std::filesystem::path& file = style.bold ? files_.bold : files_.regular;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
        // The failure is logged once but not cached, so later calls try to open the file again.
        if (!warnedOpen_)
            engine::Log::Warning("text: cannot open " + file.string() + " at " + std::to_string(size) +
                                 " px: " + TTF_GetError());
        warnedOpen_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (style.bold && files_.synthesiseBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts_[key] = font;
    return font;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

float TextWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Length of a character judged from its first byte. A stray continuation byte counts as 1, so a
// caller stepping through malformed text still moves forward.
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Same estimate as the engine's, for a font that fails to open mid-game.
engine::Vec2 EstimateSize(const std::vector<engine::TextRun>& runs, const engine::TextStyle& style) {
    // Each character is taken as 0.55 of the font size. At size 20 with maxWidth 50, "Hello" fits
    // four characters (44) and wraps the fifth, giving width 44 and, with line spacing 1, height 2
    // · 20 · 1.2 = 48.
    float glyph = style.fontSize * 0.55f, lineWidth = 0, widest = 0;
    int lines = 1;
    for (const engine::TextRun& run : runs)
        for (unsigned char ch : run.text) {
            // UTF-8 continuation bytes are skipped, so characters are counted and not bytes.
            if ((ch & 0xC0) == 0x80) continue;
            if (ch == '\n' || (style.maxWidth > 0 && lineWidth + glyph > style.maxWidth)) {
                widest = std::max(widest, lineWidth);
                lineWidth = 0;
                ++lines;
                // A newline has no width of its own, while a character that overflowed goes on to
                // open the new line.
                if (ch == '\n') continue;
            }
            lineWidth += glyph;
        }
    return {std::max(widest, lineWidth), lines * style.fontSize * 1.2f * style.lineSpacing};
}

}  // namespace

// Words, runs of spaces and line breaks, as stretches of the runs' texts; a word may span runs
// ("<color=red>Wr</color>iggle"). Kept in the rasterizer's scratch lists: a text laid out again
// reuses their storage.
void TtfTextRasterizer::Tokenize(const std::vector<engine::TextRun>& runs) {
    tokens_.clear();
    pieces_.clear();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        std::size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\r') {
                ++i;
                continue;
            }
            if (c == '\n') {
                tokens_.push_back({TokenKind::Break, pieces_.size(), 0});
                ++i;
                continue;
            }
            bool space = IsSpace(c);
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && s[j] != '\r' && IsSpace(s[j]) == space) ++j;
            TokenKind kind = space ? TokenKind::Space : TokenKind::Word;
            // A token's pieces are the last ones added, so a token carried on adds at the end.
            if (tokens_.empty() || tokens_.back().kind != kind) tokens_.push_back({kind, pieces_.size(), 0});
            pieces_.push_back({r, std::string_view(s).substr(i, j - i)});
            ++tokens_.back().count;
            i = j;
        }
    }
}

namespace {

// A piece's text as drawn: tabs are spaces.
void AppendPiece(std::string& to, std::string_view text) {
    const std::size_t at = to.size();
    to.append(text);
    std::replace(to.begin() + static_cast<std::ptrdiff_t>(at), to.end(), '\t', ' ');
}

}  // namespace

// One line being filled. SDL_ttf lays out a string as a whole (fractional advances, kerning)
// and sizes its picture to that, so words measured one by one add up to less than the same words
// drawn together: up to 7 pixels on the board title, which lost its ")" past the picture's edge.
// Every span is drawn as one string, so the line is measured the same way: a span starts where
// the line's text before it ends, and the line is as wide as the further of its whole text and
// the picture of its last span. The picture then holds every pixel SDL_ttf draws.
void TtfTextRasterizer::AddToLine(TTF_Font* font, Line& line, const Piece& p) {
    if (p.text.empty()) return;
    if (line.spanCount > 0 && line.spans[line.spanCount - 1].run == p.run) {
        AppendPiece(line.spans[line.spanCount - 1].text, p.text);
    } else {
        if (line.spanCount == line.spans.size()) line.spans.emplace_back();
        Span& span = line.spans[line.spanCount++];
        span.run = p.run;
        span.text.clear();
        AppendPiece(span.text, p.text);
        span.x = TextWidth(font, line.text);
    }
    AppendPiece(line.text, p.text);
    const Span& last = line.spans[line.spanCount - 1];
    line.width = std::max({line.width, TextWidth(font, line.text), last.x + TextWidth(font, last.text)});
}

// How wide `line` would be with these pieces added, worked out in scratch strings.
float TtfTextRasterizer::WidthWith(TTF_Font* font, const Line& line, const Piece* pieces, std::size_t count) {
    trialText_.assign(line.text);
    float width = line.width, spanX = 0;
    bool hasSpan = line.spanCount > 0;
    std::size_t spanRun = 0;
    if (hasSpan) {
        const Span& last = line.spans[line.spanCount - 1];
        trialSpan_.assign(last.text);
        spanRun = last.run;
        spanX = last.x;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const Piece& p = pieces[k];
        if (p.text.empty()) continue;
        if (hasSpan && spanRun == p.run) {
            AppendPiece(trialSpan_, p.text);
        } else {
            trialSpan_.clear();
            AppendPiece(trialSpan_, p.text);
            spanX = TextWidth(font, trialText_);
            spanRun = p.run;
            hasSpan = true;
        }
        AppendPiece(trialText_, p.text);
        width = std::max({width, TextWidth(font, trialText_), spanX + TextWidth(font, trialSpan_)});
    }
    return width;
}

void TtfTextRasterizer::LayOut(TTF_Font* font, const std::vector<engine::TextRun>& runs, const engine::TextStyle& style,
                               Layout& out) {
    out.lineCount = 0;
    out.width = out.height = 0;
    out.lineAdvance = 0;
    const float maxWidth = std::isfinite(style.maxWidth) ? style.maxWidth : 0.0f;
    Tokenize(runs);
    pending_.clear();            // spaces waiting for the next word on the same line
    bool paragraphStart = true;  // spaces that open a paragraph are kept; after a wrap they go

    auto openLine = [&]() -> Line& {
        if (out.lineCount == out.lines.size()) out.lines.emplace_back();
        Line& line = out.lines[out.lineCount];
        line.spanCount = 0;
        line.width = 0;
        line.text.clear();
        return line;
    };
    Line* line = &openLine();
    auto finishLine = [&] {
        ++out.lineCount;
        line = &openLine();
        pending_.clear();
    };
    auto placePending = [&] {
        for (const Piece& p : pending_) AddToLine(font, *line, p);
        pending_.clear();
    };

    for (const Token& token : tokens_) {
        const Piece* first = pieces_.data() + token.first;
        if (token.kind == TokenKind::Break) {
            finishLine();
            paragraphStart = true;
            continue;
        }
        if (token.kind == TokenKind::Space) {
            if (line->spanCount == 0 && !paragraphStart) continue;
            pending_.insert(pending_.end(), first, first + token.count);
            continue;
        }
        auto widthWithPending = [&] {
            withPending_.assign(pending_.begin(), pending_.end());
            withPending_.insert(withPending_.end(), first, first + token.count);
            return WidthWith(font, *line, withPending_.data(), withPending_.size());
        };
        if (maxWidth > 0 && line->spanCount > 0 && widthWithPending() > maxWidth) {
            finishLine();
            paragraphStart = false;
        }
        if (maxWidth > 0 && widthWithPending() > maxWidth) {
            // A word wider than the whole line: break it between characters.
            placePending();
            for (std::size_t k = 0; k < token.count; ++k) {
                const Piece& p = first[k];
                for (std::size_t i = 0; i < p.text.size();) {
                    std::size_t len = std::min(Utf8Length(static_cast<unsigned char>(p.text[i])), p.text.size() - i);
                    const Piece ch{p.run, p.text.substr(i, len)};
                    if (line->spanCount > 0 && WidthWith(font, *line, &ch, 1) > maxWidth) finishLine();
                    AddToLine(font, *line, ch);
                    i += len;
                }
            }
        } else {
            placePending();
            for (std::size_t k = 0; k < token.count; ++k) AddToLine(font, *line, first[k]);
        }
        paragraphStart = false;
    }
    ++out.lineCount;  // the last line, empty or not

    float widest = 0;
    for (std::size_t li = 0; li < out.lineCount; ++li) widest = std::max(widest, out.lines[li].width);
    float spacing = std::isfinite(style.lineSpacing) ? std::max(style.lineSpacing, 0.0f) : 1.0f;
    out.lineAdvance = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * spacing)));
    out.width = std::ceil(widest);
    out.height = static_cast<float>(TTF_FontHeight(font) + (static_cast<int>(out.lineCount) - 1) * out.lineAdvance);
}

engine::Vec2 TtfTextRasterizer::Measure(const std::vector<engine::TextRun>& runs, const engine::TextStyle& style) {
    TTF_Font* font = FontFor(style);
    if (!font) return EstimateSize(runs, style);
    LayOut(font, runs, style, layout_);
    return {layout_.width, layout_.height};
}

engine::TextRaster TtfTextRasterizer::Rasterize(const std::vector<engine::TextRun>& runs,
                                                const engine::TextStyle& style) {
    return RasterizeOver(engine::TextureId{}, runs, style);
}

engine::TextRaster TtfTextRasterizer::RasterizeOver(engine::TextureId reuse, const std::vector<engine::TextRun>& runs,
                                                    const engine::TextStyle& style) {
    TTF_Font* font = FontFor(style);
    if (!font) {
        if (reuse) engine::Textures::Remove(reuse);
        engine::Vec2 size = EstimateSize(runs, style);
        return {engine::TextureId{}, size.x, size.y};
    }
    const Layout& layout = layout_;
    LayOut(font, runs, style, layout_);
    if (layout.width <= 0 || layout.height <= 0) {
        if (reuse) engine::Textures::Remove(reuse);
        return {engine::TextureId{}, layout.width, layout.height};
    }

    // The old picture's id and pixel buffer when there is one: a changing text makes nothing new.
    const int width = static_cast<int>(layout.width), height = static_cast<int>(layout.height);
    engine::Image fresh;
    engine::Image* target = reuse ? engine::Textures::Reshape(reuse, width, height) : nullptr;
    if (!target) {
        fresh = engine::Image(width, height);
        target = &fresh;
    }
    engine::Image& image = *target;
    for (std::size_t li = 0; li < layout.lineCount; ++li) {
        const Line& line = layout.lines[li];
        // Whole pixels, rounded down: a centred line never pushes its right edge out of the picture.
        float offset = 0;
        if (style.align == engine::TextAlign::Center) offset = std::floor((layout.width - line.width) * 0.5f);
        if (style.align == engine::TextAlign::Right) offset = std::floor(layout.width - line.width);
        const int top = static_cast<int>(li) * layout.lineAdvance;
        for (std::size_t si = 0; si < line.spanCount; ++si) {
            const Span& span = line.spans[si];
            if (span.text.empty() || span.run >= runs.size()) continue;
            const engine::Color& color = runs[span.run].color;
            auto channel = [](float v) { return static_cast<Uint8>(std::lround(engine::mathf::Clamp01(v) * 255.0f)); };
            SDL_Color fg{channel(color.r), channel(color.g), channel(color.b), 255};
            const float runAlpha = engine::mathf::Clamp01(color.a);
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, span.text.c_str(), fg);
            if (!rendered) continue;
            SDL_Surface* glyphs = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                                      ? rendered
                                      : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            if (!glyphs) {
                SDL_FreeSurface(rendered);
                continue;
            }
            if (SDL_MUSTLOCK(glyphs)) SDL_LockSurface(glyphs);
            const int left = static_cast<int>(std::lround(offset + span.x));
            for (int y = 0; y < glyphs->h; ++y) {
                int dy = top + y;
                if (dy < 0 || dy >= image.height) continue;
                const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) +
                                                                    static_cast<std::ptrdiff_t>(y) * glyphs->pitch);
                for (int x = 0; x < glyphs->w; ++x) {
                    int dx = left + x;
                    if (dx < 0 || dx >= image.width) continue;
                    float sa = static_cast<float>(row[x] >> 24) / 255.0f * runAlpha;
                    if (sa <= 0) continue;
                    std::uint8_t* d = image.Pixel(dx, dy);
                    float da = d[3] / 255.0f;
                    float outA = sa + da * (1 - sa);
                    const Uint8 src[3] = {fg.r, fg.g, fg.b};
                    for (int c = 0; c < 3; ++c)
                        d[c] = static_cast<std::uint8_t>(std::lround((src[c] * sa + d[c] * da * (1 - sa)) / outA));
                    d[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
                }
            }
            if (SDL_MUSTLOCK(glyphs)) SDL_UnlockSurface(glyphs);
            if (glyphs != rendered) SDL_FreeSurface(glyphs);
            SDL_FreeSurface(rendered);
        }
    }
    if (target != &fresh) return {reuse, layout.width, layout.height};
    return {engine::Textures::Add(std::move(fresh)), layout.width, layout.height};
}

}  // namespace platform
