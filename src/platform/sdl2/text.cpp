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

bool IsReadableFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// fontconfig's answer for a bold sans-serif face. The command is a fixed string: nothing from
// outside the program ever reaches the shell.
std::filesystem::path AskFontconfig() {
    std::FILE* pipe = popen("fc-match -f '%{file}' sans:bold", "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0 && out.size() < 4096) out.append(buffer, n);
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace

std::optional<FontFiles> FindFontFiles(const FontSearch& search) {
    auto single = [](const std::filesystem::path& file, std::string source) {
        return FontFiles{file, file, true, std::move(source)};
    };
    if (!search.configured.empty()) {
        if (IsReadableFile(search.configured)) return single(search.configured, "the configured font");
        engine::Log::Warning("text: cannot read the font " + search.configured.string() + "; looking elsewhere");
    }
    if (search.useEnvironment) {
        const char* env = std::getenv("WRIGGLE_FONT");
        if (env && *env) {
            if (IsReadableFile(env)) return single(env, "$WRIGGLE_FONT");
            engine::Log::Warning(std::string("text: cannot read the font in WRIGGLE_FONT (") + env +
                                 "); looking elsewhere");
        }
    }
    if (!search.systemFolder.empty()) {
        std::filesystem::path regular = search.systemFolder / "DejaVuSans.ttf";
        std::filesystem::path bold = search.systemFolder / "DejaVuSans-Bold.ttf";
        bool hasRegular = IsReadableFile(regular), hasBold = IsReadableFile(bold);
        if (hasRegular && hasBold) return FontFiles{regular, bold, false, "DejaVu Sans"};
        if (hasRegular || hasBold) return single(hasRegular ? regular : bold, "DejaVu Sans");
    }
    if (search.askFontconfig) {
        std::filesystem::path file = AskFontconfig();
        if (IsReadableFile(file)) return single(file, "fontconfig");
    }
    engine::Log::Warning("text: no TrueType font found (install fonts-dejavu-core or pass --font FILE); "
                         "text is measured by estimate and not drawn");
    return std::nullopt;
}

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

TtfTextRasterizer::~TtfTextRasterizer() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* TtfTextRasterizer::FontFor(const engine::TextStyle& style) {
    float requested = std::isfinite(style.fontSize) ? style.fontSize : 32.0f;
    int size = std::clamp(static_cast<int>(std::lround(requested)), 1, 512);
    int key = size * 2 + (style.bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Animated sizes could open a font per frame; keep the cache bounded.
    if (fonts_.size() >= 48) {
        for (auto& [k, font] : fonts_) TTF_CloseFont(font);
        fonts_.clear();
    }
    const std::filesystem::path& file = style.bold ? files_.bold : files_.regular;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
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

struct Piece {
    std::size_t run;
    std::string text;
};
enum class TokenKind { Word, Space, Break };
struct Token {
    TokenKind kind;
    std::vector<Piece> pieces;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Words, runs of spaces and line breaks; a word may span runs ("<color=red>Wr</color>iggle").
std::vector<Token> Tokenize(const std::vector<engine::TextRun>& runs) {
    std::vector<Token> tokens;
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
                tokens.push_back({TokenKind::Break, {}});
                ++i;
                continue;
            }
            bool space = IsSpace(c);
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && s[j] != '\r' && IsSpace(s[j]) == space) ++j;
            std::string text = s.substr(i, j - i);
            if (space) std::replace(text.begin(), text.end(), '\t', ' ');
            TokenKind kind = space ? TokenKind::Space : TokenKind::Word;
            if (!tokens.empty() && tokens.back().kind == kind)
                tokens.back().pieces.push_back({r, std::move(text)});
            else
                tokens.push_back({kind, {{r, std::move(text)}}});
            i = j;
        }
    }
    return tokens;
}

float TextWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Same estimate as the engine's, for a font that fails to open mid-game.
engine::Vec2 EstimateSize(const std::vector<engine::TextRun>& runs, const engine::TextStyle& style) {
    float glyph = style.fontSize * 0.55f, lineWidth = 0, widest = 0;
    int lines = 1;
    for (const engine::TextRun& run : runs)
        for (unsigned char ch : run.text) {
            if ((ch & 0xC0) == 0x80) continue;
            if (ch == '\n' || (style.maxWidth > 0 && lineWidth + glyph > style.maxWidth)) {
                widest = std::max(widest, lineWidth);
                lineWidth = 0;
                ++lines;
                if (ch == '\n') continue;
            }
            lineWidth += glyph;
        }
    return {std::max(widest, lineWidth), lines * style.fontSize * 1.2f * style.lineSpacing};
}

}  // namespace

void TtfTextRasterizer::LayOut(TTF_Font* font, const std::vector<engine::TextRun>& runs,
                               const engine::TextStyle& style, Layout& out) {
    out = Layout{};
    const float maxWidth = std::isfinite(style.maxWidth) ? style.maxWidth : 0.0f;
    Line line;
    float x = 0;
    std::vector<Piece> pending;  // spaces waiting for the next word on the same line
    float pendingWidth = 0;
    bool paragraphStart = true;  // spaces that open a paragraph are kept; after a wrap they go

    auto place = [&](const Piece& p, float width) {
        if (!line.spans.empty() && line.spans.back().run == p.run)
            line.spans.back().text += p.text;
        else
            line.spans.push_back({p.run, p.text, x});
        x += width;
    };
    auto finishLine = [&] {
        line.width = x;
        out.lines.push_back(std::move(line));
        line = Line{};
        x = 0;
        pending.clear();
        pendingWidth = 0;
    };
    auto placePending = [&] {
        for (const Piece& p : pending) place(p, TextWidth(font, p.text));
        pending.clear();
        pendingWidth = 0;
    };

    for (const Token& token : Tokenize(runs)) {
        if (token.kind == TokenKind::Break) {
            finishLine();
            paragraphStart = true;
            continue;
        }
        if (token.kind == TokenKind::Space) {
            if (line.spans.empty() && !paragraphStart) continue;
            for (const Piece& p : token.pieces) {
                pending.push_back(p);
                pendingWidth += TextWidth(font, p.text);
            }
            continue;
        }
        std::vector<float> widths;
        float wordWidth = 0;
        for (const Piece& p : token.pieces) {
            widths.push_back(TextWidth(font, p.text));
            wordWidth += widths.back();
        }
        if (maxWidth > 0 && !line.spans.empty() && x + pendingWidth + wordWidth > maxWidth) {
            finishLine();
            paragraphStart = false;
        }
        if (maxWidth > 0 && x + pendingWidth + wordWidth > maxWidth) {
            // A word wider than the whole line: break it between characters.
            placePending();
            for (const Piece& p : token.pieces)
                for (std::size_t i = 0; i < p.text.size();) {
                    std::size_t len = std::min(Utf8Length(static_cast<unsigned char>(p.text[i])), p.text.size() - i);
                    Piece ch{p.run, p.text.substr(i, len)};
                    float w = TextWidth(font, ch.text);
                    if (!line.spans.empty() && x + w > maxWidth) finishLine();
                    place(ch, w);
                    i += len;
                }
        } else {
            placePending();
            for (std::size_t i = 0; i < token.pieces.size(); ++i) place(token.pieces[i], widths[i]);
        }
        paragraphStart = false;
    }
    finishLine();

    float widest = 0;
    for (const Line& l : out.lines) widest = std::max(widest, l.width);
    float spacing = std::isfinite(style.lineSpacing) ? std::max(style.lineSpacing, 0.0f) : 1.0f;
    out.lineAdvance = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * spacing)));
    out.width = std::ceil(widest);
    out.height = static_cast<float>(TTF_FontHeight(font) + (static_cast<int>(out.lines.size()) - 1) * out.lineAdvance);
}

engine::Vec2 TtfTextRasterizer::Measure(const std::vector<engine::TextRun>& runs, const engine::TextStyle& style) {
    TTF_Font* font = FontFor(style);
    if (!font) return EstimateSize(runs, style);
    Layout layout;
    LayOut(font, runs, style, layout);
    return {layout.width, layout.height};
}

engine::TextRaster TtfTextRasterizer::Rasterize(const std::vector<engine::TextRun>& runs,
                                                const engine::TextStyle& style) {
    TTF_Font* font = FontFor(style);
    if (!font) {
        engine::Vec2 size = EstimateSize(runs, style);
        return {engine::TextureId{}, size.x, size.y};
    }
    Layout layout;
    LayOut(font, runs, style, layout);
    if (layout.width <= 0 || layout.height <= 0) return {engine::TextureId{}, layout.width, layout.height};

    engine::Image image(static_cast<int>(layout.width), static_cast<int>(layout.height));
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const Line& line = layout.lines[li];
        float offset = 0;
        if (style.align == engine::TextAlign::Center) offset = (layout.width - line.width) * 0.5f;
        if (style.align == engine::TextAlign::Right) offset = layout.width - line.width;
        const int top = static_cast<int>(li) * layout.lineAdvance;
        for (const Span& span : line.spans) {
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
                        d[c] = static_cast<std::uint8_t>(
                            std::lround((src[c] * sa + d[c] * da * (1 - sa)) / outA));
                    d[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
                }
            }
            if (SDL_MUSTLOCK(glyphs)) SDL_UnlockSurface(glyphs);
            if (glyphs != rendered) SDL_FreeSurface(glyphs);
            SDL_FreeSurface(rendered);
        }
    }
    engine::TextureId id = engine::Textures::Add(std::move(image));
    return {id, layout.width, layout.height};
}

}  // namespace platform
