#include "engine/math.h"

#include <cctype>
#include <cstring>

namespace engine {

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 f = from.Normalized();
    Vec3 t = to.Normalized();
    float d = Vec3::Dot(f, t);
    if (d >= 1.0f - 1e-6f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: turn half way round any axis perpendicular to `from` (z first, the arena's normal).
        Vec3 axis = Vec3::Cross(f, Vec3{0, 0, 1});
        if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(f, Vec3{1, 0, 0});
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(f, t);
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quat::ZAngle() const {
    // Angle of the rotated x axis in the arena plane.
    float siny = 2.0f * (w * z + x * y);
    float cosy = 1.0f - 2.0f * (y * y + z * z);
    float deg = std::atan2(siny, cosy) * kRad2Deg;
    if (deg < 0) deg += 360.0f;
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
}

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
}

bool Color::Parse(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n; i += 2) {
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1 + i + k])));
            unsigned d;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else
                return false;
            byte = byte * 16 + d;
        }
        v[i / 2] = byte;
    }
    out = FromRGBA8(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2]),
                    static_cast<std::uint8_t>(v[3]));
    return true;
}

}  // namespace engine
