/*
 * Computes single fragments of the sky picture on the CPU. shadeMode0 turns a window position into
 * a view ray, takes the sky colour along it from Mode0::sky and the clouds from Mode0::raymarch,
 * then blends the two and applies contrast and vignette. The march steps through depth with firstT
 * and nextT and gets density from map, which sums octaves of noise read through RepeatSampler.
 * mode1TexCoord stands apart and only maps a fragment to texture coordinates.
 */
#include "gl/sky_shader_cpu_port.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace veltarion::skyport {
namespace {

// ---- The GLSL built-ins the shader uses, in floats ----

Float3 operator+(Float3 a, Float3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Float3 operator-(Float3 a, Float3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Float3 operator*(Float3 a, Float3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Float3 operator*(float k, Float3 a) {
    return {k * a.x, k * a.y, k * a.z};
}
Float3 operator/(Float3 a, float k) {
    return {a.x / k, a.y / k, a.z / k};
}
Float3 splat(float v) {
    return {v, v, v};
}
float dot(Float3 a, Float3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float length(Float3 a) {
    return std::sqrt(dot(a, a));
}
// The vector must not be zero: the division would give NaN.
Float3 normalize(Float3 a) {
    return a / length(a);
}
Float3 cross(Float3 a, Float3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float mix(float a, float b, float k) {
    return a * (1.0f - k) + b * k;
}
Float3 mix(Float3 a, Float3 b, float k) {
    return {mix(a.x, b.x, k), mix(a.y, b.y, k), mix(a.z, b.z, k)};
}
float clamp(float x, float lo, float hi) {
    return std::min(std::max(x, lo), hi);
}
Float3 clamp(Float3 a, float lo, float hi) {
    return {clamp(a.x, lo, hi), clamp(a.y, lo, hi), clamp(a.z, lo, hi)};
}
float smoothstep(float e0, float e1, float x) {
    const float u = clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}
// Floors rather than truncates, so the result has the sign of y: mod(-0.5, 2) is 1.5, where
// std::fmod gives -0.5.
float mod(float x, float y) {
    return x - y * std::floor(x / y);
}
float fract(float x) {
    return x - std::floor(x);
}
Float3 floor(Float3 a) {
    return {std::floor(a.x), std::floor(a.y), std::floor(a.z)};
}
Float3 fract(Float3 a) {
    return {fract(a.x), fract(a.y), fract(a.z)};
}

// ---- The shader's constants ----

constexpr int SampleCount = 32;
constexpr float DistMax = 100.0f;
constexpr float SamplesAdaptivity = 0.2f;
constexpr Float3 LookDir{-1.0f, 0.0f, 0.0f};
constexpr Float3 CamVel{-3.0f, 0.0f, 0.0f};
// At 0, shadeMode0 divides the ray by its cosine to the view, so equal t lies on a flat plane
// across the view; at 1 it would lie on a sphere.
constexpr float SamplesCurvature = 0.0f;
const Float3 SunDir = normalize({-1.0f, 0.0f, -1.0f});

struct Cloud {
    Float3 colour;
    float density;
};

// Keeps a reference to the sampler, which must outlive it; the state of a march lives in March, so
// the methods are const.
class Mode0 {
  public:
    Mode0(const RepeatSampler& noise, float iTime) : noise_(noise), iTime_(iTime) {}

    Float3 sky(Float3 rd) const {
        Float3 col{};
        // 1 at the horizon, 0 straight up or down. The glows below use exp2(k * hort - k), which
        // is 1 at the horizon and 2^-k at the zenith.
        const float hort = 1.0f - clamp(std::fabs(rd.y), 0.0f, 1.0f);
        col = col + 0.5f * Float3{0.99f, 0.5f, 0.0f} * splat(std::exp2(hort * 8.0f - 8.0f));
        col = col + 0.1f * Float3{0.5f, 0.9f, 1.0f} * splat(std::exp2(hort * 3.0f - 3.0f));
        col = col + 0.55f * Float3{0.6f, 0.6f, 0.9f};

        const float sun = clamp(dot(SunDir, rd), 0.0f, 1.0f);
        col = col + 0.2f * Float3{1.0f, 0.3f, 0.2f} * splat(sun * sun);
        // The larger the factor, the tighter the glow: at sun = 0.99 this term has fallen to
        // 2^-6.5, about 0.01, while the one with factor 10 is still 0.93.
        col = col + 0.5f * Float3{1.0f, 0.9f, 0.9f} * splat(std::exp2(sun * 650.0f - 650.0f));
        col = col + 0.1f * Float3{1.0f, 1.0f, 0.1f} * splat(std::exp2(sun * 100.0f - 100.0f));
        col = col + 0.3f * Float3{1.0f, 0.7f, 0.0f} * splat(std::exp2(sun * 50.0f - 50.0f));
        col = col + 0.5f * Float3{1.0f, 0.3f, 0.05f} * splat(std::exp2(sun * 10.0f - 10.0f));

        const float ax = std::atan2(rd.y, std::sqrt(rd.x * rd.x + rd.z * rd.z));
        const float ay = std::atan2(rd.z, rd.x) / 2.0f;
        // Stars: the product of two scales of the noise must exceed 0.65, so two samples of 0.8
        // (0.64) give none. They also fade out as the sky brightens, and vanish once length(col)
        // reaches about 0.91.
        float st = noise_.sample(ax, ay)[0] * noise_.sample(0.25f * ax, 0.25f * ay)[0];
        st = smoothstep(0.65f, 0.9f, st);
        return mix(col, col + splat(1.8f * st), clamp(1.0f - 1.1f * length(col), 0.0f, 1.0f));
    }

    float noise(Float3 x) const {
        const Float3 i = floor(x);
        Float3 f = fract(x);
        f = f * f * (splat(3.0f) - 2.0f * f);
        // Each z layer is the same image shifted by (37, 17) texels. Green is the layer at i.z and
        // red the one above, so the noise is continuous in z only if red equals green 37 columns
        // and 17 rows further on. The half texel below cancels the one sample subtracts; 256 must
        // be the image's size.
        const float u = (i.x + 37.0f * i.z) + f.x;
        const float v = (i.y + 17.0f * i.z) + f.y;
        const Rgba texel = noise_.sample((u + 0.5f) / 256.0f, (v + 0.5f) / 256.0f);
        return mix(texel[1], texel[0], f.z);
    }

    Cloud map(Float3 p) const {
        // Density falls with height, over a base that rolls in x and z. The four octaves add at
        // most 2.75 * 0.9375, about 2.58, for noise up to 1, so there is no cloud above y = 3.48.
        float d = 0.1f + 0.8f * std::sin(0.6f * p.z) * std::sin(0.5f * p.x) - p.y;
        Float3 q = p;
        float f = 0.5f * noise(q);
        q = 2.02f * q;
        f += 0.25f * noise(q);
        q = 2.03f * q;
        f += 0.125f * noise(q);
        q = 2.01f * q;
        f += 0.0625f * noise(q);
        d += 2.75f * f;
        d = clamp(d, 0.0f, 1.0f);
        const Float3 base = 1.15f * Float3{1.0f, 0.95f, 0.8f} +
                            Float3{1.0f, 0.0f, 0.0f} * splat(std::exp2(d * 10.0f - 10.0f));
        return {mix(base, splat(0.7f), d), d};
    }

    static float spacing(float t) {
        t = std::max(t, 0.0f);
        // Normalises the density of samples so that SampleCount of them span 0 to DistMax. The
        // spacing grows linearly with t: about 0.48 at t = 0 and 3.3 at t = 30.
        const float pdfNorm =
            (1.0f / SamplesAdaptivity) * std::log(1.0f + SamplesAdaptivity * DistMax);
        const float pdf = 1.0f / (SamplesAdaptivity * t + 1.0f) / pdfNorm;
        return 1.0f / (static_cast<float>(SampleCount) * pdf);
    }
    // Adds the distance flown, 3 * iTime, so the sample planes stay fixed in the world while the
    // camera moves through them.
    float movMod(float x, float y) const { return mod(x + dot(iTime_ * CamVel, LookDir), y); }
    // The quarter shift puts multiples of y in the middle of the accepted half, so rounding cannot
    // flip the answer.
    bool onBoundary(float x, float y) const { return movMod(x + 0.25f * y, y) < 0.5f * y; }

    struct March {
        float t = 0.0f;
        float dt = 0.0f;
        float wt = 0.0f;
        bool even = false;
    };
    March firstT() const {
        March m;
        // dt is kept a power of two so that coarser planes are a subset of finer ones: a spacing
        // of 0.48 gives 0.25. The first t is then the next plane ahead, between 0 and dt.
        m.dt = std::exp2(std::floor(std::log2(spacing(0.0f))));
        m.t = m.dt - movMod(0.0f, m.dt);
        m.even = onBoundary(m.t, 2.0f * m.dt);
        m.wt = 1.0f;
        return m;
    }
    void nextT(March& m) const {
        const float s = spacing(m.t);
        if (s < m.dt) {
            m.dt /= 2.0f;
            m.even = true;
        } else if (m.even && s > 2.0f * m.dt) {
            m.dt *= 2.0f;
            m.wt = 1.0f;
            m.even = onBoundary(m.t, 2.0f * m.dt);
        }
        // An odd sample weighs wt and the even one after it 2 - wt, so a pair always sums to 2. As
        // s grows from dt to 2 * dt, wt falls from 1 to 0 and the odd planes fade out, so doubling
        // dt causes no jump.
        if (m.even) m.wt = clamp(2.0f - s / m.dt, 0.0f, 1.0f);
        m.t += m.dt;
        m.even = !m.even;
    }
    static float sampleWt(float wt, bool even) { return even ? 2.0f - wt : wt; }

    Cloud raymarch(Float3 ro, Float3 rd) const {
        Float3 sumColour{};
        float sumCoverage = 0.0f;
        March m = firstT();
        for (int i = 0; i < SampleCount; ++i) {
            // Nothing changes once this holds, so the remaining iterations do nothing.
            if (sumCoverage > 0.99f) continue;
            const Float3 pos = ro + m.t * rd;
            Cloud c = map(pos);
            // Light from the density drop towards the sun: 0.8 here and 0.5 at 0.6 units on gives
            // 0.5.
            const float dif =
                clamp((c.density - map(pos + 0.6f * SunDir).density) / 0.6f, 0.0f, 1.0f);
            const Float3 lin = 1.35f * Float3{0.51f, 0.53f, 0.63f} +
                               0.55f * Float3{0.85f, 0.57f, 0.3f} * splat(dif);
            c.colour = c.colour * lin;
            c.colour = c.colour * c.colour;
            c.density *= 0.35f;
            c.colour = c.density * c.colour;
            // Full weight up to t = 25.5, then down to none at t = 30.
            const float fade = 1.0f - clamp((m.t / (0.3f * DistMax) - 0.85f) / 0.15f, 0.0f, 1.0f);
            float w = m.dt * sampleWt(m.wt, m.even);
            w = std::sqrt(w / 5.0f) * 5.0f;
            // Front to back: each sample gets only the share that nearer ones left uncovered.
            const float k = w * (1.0f - sumCoverage) * fade;
            sumColour = sumColour + k * c.colour;
            sumCoverage += k * c.density;
            nextT(m);
        }
        // Undoes the weighting by density, as shadeMode0 weights by coverage again. The 0.001
        // keeps a ray without cloud from dividing 0 by 0.
        sumColour = sumColour / (0.001f + sumCoverage);
        return {clamp(sumColour, 0.0f, 1.0f), clamp(sumCoverage, 0.0f, 1.0f)};
    }

  private:
    const RepeatSampler& noise_;
    float iTime_;
};

}  // namespace

// rgba must hold width * height * 4 floats; the size is not checked.
RepeatSampler::RepeatSampler(std::vector<float> rgba, int width, int height)
    : rgba_(std::move(rgba)), width_(width), height_(height) {}

Rgba RepeatSampler::texel(int x, int y) const {
    // % keeps the sign of x, so the width is added before a second %: -1 in a width of 256 becomes
    // 255.
    const int wx = ((x % width_) + width_) % width_;
    const int wy = ((y % height_) + height_) % height_;
    const float* p = &rgba_[(static_cast<std::size_t>(wy) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(wx)) *
                            4];
    return {p[0], p[1], p[2], p[3]};
}

Rgba RepeatSampler::sample(float s, float t) const {
    // Texel centres sit at half-integers of s * width.
    const float x = s * static_cast<float>(width_) - 0.5f;
    const float y = t * static_cast<float>(height_) - 0.5f;
    // floor, not a bare cast, which would round -0.5 to 0. At s = 0 the result is half the last
    // column and half the first.
    const float x0 = std::floor(x);
    const float y0 = std::floor(y);
    const float fx = x - x0;
    const float fy = y - y0;
    const int ix = static_cast<int>(x0);
    const int iy = static_cast<int>(y0);
    const Rgba a = texel(ix, iy), b = texel(ix + 1, iy);
    const Rgba c = texel(ix, iy + 1), d = texel(ix + 1, iy + 1);
    Rgba out{};
    for (std::size_t k = 0; k < 4; ++k) {
        out[k] = mix(mix(a[k], b[k], fx), mix(c[k], d[k], fx), fy);
    }
    return out;
}

Mode0Pixel shadeMode0(const RepeatSampler& noise, const SkyUniforms& uniforms, float fragX,
                      float fragY) {
    const Mode0 shader(noise, uniforms.iTime);
    const float aspect = uniforms.viewportWidth / uniforms.viewportHeight;
    const float qx = fragX / uniforms.viewportWidth;
    const float qy = fragY / uniforms.viewportHeight;
    const float px = (2.0f * qx - 1.0f) * aspect;
    const float py = 2.0f * qy - 1.0f;

    const Float3 ro = Float3{0.0f, 1.9f, 0.0f} + uniforms.iTime * CamVel;
    const Float3 ww = normalize(LookDir);
    // Gives +z as right and +y as up. LookDir must not be vertical, or this cross product is zero.
    const Float3 uu = normalize(cross({0.0f, 1.0f, 0.0f}, ww));
    const Float3 vv = normalize(cross(ww, uu));
    const Float3 rd = normalize(px * uu + (1.2f * py) * vv + 1.5f * ww);

    Mode0Pixel pixel{};
    pixel.sky = shader.sky(rd);
    const Cloud clouds = shader.raymarch(ro, rd / mix(dot(rd, ww), 1.0f, SamplesCurvature));
    pixel.cloudColour = clouds.colour;
    pixel.cloudCoverage = clouds.density;

    Float3 col = clamp(mix(pixel.sky, clouds.colour, clouds.density), 0.0f, 1.0f);
    col = {smoothstep(0.0f, 1.0f, col.x), smoothstep(0.0f, 1.0f, col.y),
           smoothstep(0.0f, 1.0f, col.z)};
    // 1 at the centre and 0 on the edges; the small power keeps the darkening near the border.
    const float vignette = std::pow(16.0f * qx * qy * (1.0f - qx) * (1.0f - qy), 0.12f);
    pixel.colour = vignette * col;
    return pixel;
}

std::array<float, 2> mode1TexCoord(const SkyUniforms& uniforms, float cloudsTextureSize,
                                   float fragX, float fragY) {
    const float aspect = uniforms.viewportWidth / uniforms.viewportHeight;
    const float r = cloudsTextureSize / 1024.0f;
    float u = fragX / uniforms.viewportWidth * r;
    float v = fragY / uniforms.viewportHeight * r;
    // Keeps the middle band of the longer side. For 64 x 32 and a square of 512, r is 0.5 and v
    // runs from 0.125 to 0.375, texels 128 to 384.
    if (aspect > 1.0f) v = v / aspect + (1.0f - 1.0f / aspect) * 0.5f * r;
    if (aspect < 1.0f) u = u * aspect + (1.0f - aspect) * 0.5f * r;
    return {u, v};
}

}  // namespace veltarion::skyport
