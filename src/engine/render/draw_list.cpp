/*
 * Collects quads into shared vertex and index arrays and cuts the indices into commands, each a
 * run with one texture, blend mode and clip. Geometry enters either through Reserve, which counts
 * indices before they are written, or through Commit, which counts those already written. AddRect
 * goes through AddQuad, and that through Reserve.
 */
#include "engine/render/draw_list.h"

namespace engine {

namespace {
// The command that indices appended from `firstIndex` on belong to: the last one when its state
// matches, otherwise a new one.
DrawCommand& CommandFor(std::vector<DrawCommand>& commands, TextureId texture, BlendMode blend, const ClipRect& clip,
                        std::size_t firstIndex) {
    // Only the last command is tried, which keeps the draw order: textures A, B, A give three
    // commands, not two.
    if (commands.empty() || !(commands.back().texture == texture) || commands.back().blend != blend ||
        !(commands.back().clip == clip)) {
        DrawCommand cmd;
        cmd.texture = texture;
        cmd.blend = blend;
        cmd.clip = clip;
        cmd.firstIndex = static_cast<std::uint32_t>(firstIndex);
        commands.push_back(cmd);
    }
    return commands.back();
}
}  // namespace

void DrawList::Commit(TextureId texture, BlendMode blend, const ClipRect& clip, std::size_t firstIndex) {
    // Nothing was appended, so no empty command is left behind.
    if (firstIndex >= indices.size()) return;
    CommandFor(commands, texture, blend, clip, firstIndex).indexCount +=
        static_cast<std::uint32_t>(indices.size() - firstIndex);
}

std::uint32_t DrawList::Reserve(TextureId texture, BlendMode blend, const ClipRect& clip, int vertexCount,
                                int indexCount) {
    // A new command starts at the current index count, so the caller must append exactly
    // indexCount indices before the next Reserve, or the ranges no longer match.
    CommandFor(commands, texture, blend, clip, indices.size()).indexCount += static_cast<std::uint32_t>(indexCount);
    std::uint32_t first = static_cast<std::uint32_t>(vertices.size());
    vertices.resize(vertices.size() + static_cast<std::size_t>(vertexCount));
    return first;
}

void DrawList::AddQuad(TextureId texture, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, std::uint32_t color,
                       BlendMode blend, const ClipRect& clip) {
    std::uint32_t v = Reserve(texture, blend, clip, 4, 6);
    vertices[v + 0] = {corners[0], color, {uvMin.x, uvMin.y}};
    vertices[v + 1] = {corners[1], color, {uvMax.x, uvMin.y}};
    vertices[v + 2] = {corners[2], color, {uvMax.x, uvMax.y}};
    vertices[v + 3] = {corners[3], color, {uvMin.x, uvMax.y}};
    // The two triangles share the diagonal from corner 0 to corner 2: with v = 8 they are 8, 9, 10
    // and 8, 10, 11.
    const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    indices.insert(indices.end(), quad, quad + 6);
}

void DrawList::AddRect(TextureId texture, float x, float y, float w, float h, std::uint32_t color, Vec2 uvMin,
                       Vec2 uvMax, BlendMode blend, const ClipRect& clip) {
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    AddQuad(texture, corners, uvMin, uvMax, color, blend, clip);
}

}  // namespace engine
