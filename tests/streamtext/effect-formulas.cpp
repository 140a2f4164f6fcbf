/*
 * Works out, for one point of the picture, the colour that an effect gives there, to hold rendered
 * frames against. EffectFormulas::at picks a Pixel method by the effect's number, calls it for u
 * and v, and clamps the result to 0 to 1. Some methods recolour the text where it stands, through
 * recoloured; others move or uncover it, through shown and revealed. These helpers sample the
 * raster and ask the Texel how far it belongs to the letters or to their decorations, which keep
 * their own colours. Their colours come multiplied by alpha, while none and typewriter return
 * straight alpha.
 */
#include "streamtext/effect-formulas.hpp"

#include <algorithm>
#include <cmath>

namespace quelvar::test {
namespace {

using std::abs, std::cos, std::exp, std::floor, std::max, std::min, std::sin;
using Rgb = QVector3D;
using Rgba = QVector4D;

const Rgb white(1, 1, 1);

float saturate(float x)
{
	return std::clamp(x, 0.F, 1.F);
}

Rgb saturate(Rgb c)
{
	return {saturate(c.x()), saturate(c.y()), saturate(c.z())};
}

float frac(float x)
{
	return x - floor(x);
}

float square(float x)
{
	return x * x;
}

float smooth(float e)
{
	return square(saturate(e)) * (3 - 2 * saturate(e));
}

template <typename T>
T lerp(T from, T to, float share)
{
	return from + (to - from) * share;
}

Rgb spectrum(float hue)
{
	return saturate(Rgb(abs(6 * hue - 3) - 1, 2 - abs(6 * hue - 2), 2 - abs(6 * hue - 4)));
}

struct Texel {
	Rgb rgb;
	float a;
	float opaqueFrom = 0.95F;

	float top() const { return max({rgb.x(), rgb.y(), rgb.z()}); }
	float chroma() const { return top() - min({rgb.x(), rgb.y(), rgb.z()}); }

	// Letters are opaque, light and nearly grey. Opaque white gives 1; opaque black, a chroma of
	// 0.2 or more, and translucent grey all give 0.
	float isText() const
	{
		float text = 1 - saturate(chroma() * 5);
		text *= 1 - text * (1 - saturate(top() * 5));
		return a >= opaqueFrom ? text : text * saturate(chroma() * 5);
	}

	// Strong colour or blackness alone is enough for 1. Below opaqueFrom grey counts too, so
	// translucent white scores 1 where opaque white scores 0.
	float isGlow() const
	{
		const float glow = max(saturate(chroma() * 5), 1 - saturate(top() * 5));
		return a >= opaqueFrom ? glow : max(glow, 1 - saturate(chroma() * 5));
	}
};

struct Pixel : EffectFormulas {
	float u;
	float v;

	Texel sample(float atU, float atV) const
	{
		// Texel centres lie at halves: in a raster 4 wide, a u of 0.5 gives x = 1.5, midway
		// between texels 1 and 2. Beyond the edge the corners are clamped, so the last texel
		// repeats.
		const float x = atU * static_cast<float>(raster.width()) - 0.5F;
		const float y = atV * static_cast<float>(raster.height()) - 0.5F;
		const auto corner = [&](int right, int down) {
			const QColor c = raster.pixelColor(
				std::clamp(static_cast<int>(floor(x)) + right, 0, raster.width() - 1),
				std::clamp(static_cast<int>(floor(y)) + down, 0, raster.height() - 1));
			return Rgba(c.redF(), c.greenF(), c.blueF(), c.alphaF());
		};
		const Rgba s = lerp(lerp(corner(0, 0), corner(1, 0), frac(x)),
				    lerp(corner(0, 1), corner(1, 1), frac(x)), frac(y));
		return {s.toVector3D(), s.w(), opaqueFrom};
	}

	Rgba recoloured(Rgb rgb, float opacity = 1) const
	{
		const Texel s = sample(u, v);
		return s.a * lerp(Rgba(s.rgb, 1), opacity * Rgba(rgb, 1), s.isText());
	}

	Rgba shown(float atU, float atV, Rgb rgb, float alpha = 1) const
	{
		// Without this the clamped lookup would smear the edge texels over the space that the text
		// has left.
		if (atU < 0 || atU > 1 || atV < 0 || atV > 1)
			return {};
		const Texel s = sample(atU, atV);
		return Rgba(saturate(lerp(rgb, s.rgb, s.isGlow())), 1) * s.a * lerp(alpha, 1.F, s.isGlow());
	}

	// Decorations ignore alpha in shown, so without the cut at 0.01 they would stand there in full
	// before the text is uncovered.
	Rgba revealed(float rf, Rgb rgb, float alpha) const { return rf < 0.01F ? Rgba() : shown(u, v, rgb, alpha); }

	float ping() const { return sin(0.566F * t) * 0.5F + 0.5F; }
	float wandering() const { return lerp(v, u, sin(0.31F * t + 1.57F) * 0.5F + 0.5F); }
	float slanted(float sign) const
	{
		return u * cos(flowAngle / 57.29578F) + v * sin(flowAngle / 57.29578F) * sign;
	}
	// Climbs from 0 to 1 over length, then holds 1 for stay before it starts again: with a length
	// of 4 and a stay of 6, t = 10.7 gives 0.7 / 4.
	float progress(float length) const { return saturate(std::fmod(t, length + stay) / length); }
	float radius() const { return std::hypot(u - 0.5F, v - 0.5F); }
	float angle() const { return std::atan2(v - 0.5F, u - 0.5F); }

	Rgba none() const { return {sample(u, v).rgb, sample(u, v).a}; }

	Rgba rainbow() const
	{
		const float c[] = {slanted(1) - 0.18F * t, slanted(1) - ping(), v - 0.18F * t, v - ping(),
				   wandering() - 0.18F * t};
		return recoloured(spectrum(frac(c[flowDir])));
	}

	Rgba sweep() const
	{
		const float sign = cos(0.566F * t) < 0 ? -1 : 1;
		const float c[] = {slanted(1), slanted(sign), 0.88F * v + 0.12F * u, 0.88F * v + 0.12F * u * sign,
				   wandering()};
		// Odd directions swing to and fro, even ones run round. The remainder takes the shorter
		// way round: 0.95 against 0.05 gives -0.1, so a band leaving one side comes in at the
		// other.
		const float d = flowDir % 2 ? c[flowDir] - ping() : std::remainder(c[flowDir] - frac(0.18F * t), 1.F);
		return recoloured(lerp(color1, color2, exp(-d * d / (2 * square(sweepWidth / 200)))));
	}

	// Without the flash, whose hash differs from one GPU to the next.
	Rgba tube() const
	{
		const float d2 = square(v - 0.5F);
		const Rgb col = lerp(color1, color2, saturate(0.85F * v + 0.08F));
		const Rgb hot = lerp(col, white, 0.42F * exp(-85 * d2));
		const float pulse = 0.94F + 0.03F * sin(12 * t) + 0.02F * sin(37 * t);
		return recoloured(
			saturate((col * (0.28F + 0.62F * exp(-5.5F * d2)) + hot * exp(-18 * d2) * 0.55F) * pulse));
	}

	Rgba jelly() const
	{
		const float rest = 1 - std::sqrt(abs(sin(2.8F * t)));
		return shown(0.5F + (u - 0.5F) * (1 + rest * 0.09F), 0.5F + (v - 0.5F) * (1 - rest * 0.07F), color1);
	}

	Rgba heartbeat() const
	{
		const float ph = frac(0.9F * t);
		// The first term peaks at phase 0; the second holds 0.55 up to phase 0.18 and then dies
		// away as well. At 0.1 the sum is about 0.05 + 0.55.
		const float beat = saturate(exp(-30 * ph) + 0.55F * exp(-30 * max(ph - 0.18F, 0.F)));
		const float scale = 1 + 0.08F * beat;
		return shown(0.5F + (u - 0.5F) / scale, 0.5F + (v - 0.5F) / scale, lerp(color2, color1, beat));
	}

	Rgba shake() const
	{
		const float cycle = frac(0.5F * t);
		return shown(
			saturate(u + jolt.x()), saturate(v + jolt.y()),
			lerp(color2, color1, smooth((cycle - 0.65F) / 0.1F) * (1 - smooth((cycle - 0.88F) / 0.12F))));
	}

	Rgba typewriter() const
	{
		const float e = (floor(frac(0.28F * t) * 26) + 1) / 26;
		const float glow = sin(t * 6 * 3.14159F) >= 0.5F ? exp(-square(u - (e - 0.5F / 26)) * 3 * 26 * 26) : 0;
		const Texel s = sample(u, v);
		if (u > e)
			return {};
		if (s.a < 0.01F && glow < 0.08F)
			return {s.rgb, s.a};
		// The text, lit up, over a white bar at the cursor's strength.
		const Rgb lit = lerp(s.rgb, white, saturate(1.4F * glow));
		const float bar = 0.55F * glow;
		const float a = s.a + bar * (1 - s.a);
		return {a > 0 ? (lit * s.a + white * bar * (1 - s.a)) / a : lit, a};
	}

	Rgba breath() const { return recoloured(lerp(color1, color2, sin(1.5F * t) * 0.5F + 0.5F)); }

	Rgba slide() const
	{
		const float f = progress(4);
		// The lookup's offset runs from 1 to 0, rests, then runs to -1: the text comes in from the
		// left or the top and leaves on the other side.
		const float o = f < 0.3F ? 1 - smooth(f / 0.3F) : f < 0.7F ? 0 : -smooth((f - 0.7F) / 0.3F);
		return flowDir == 2 || flowDir == 3 ? shown(u, v + o, color1) : shown(u + o, v, color1);
	}

	Rgba wipe() const
	{
		const float p = stay > 0.001F                  ? progress(1 / 0.18F)
				: flowDir == 0 || flowDir == 2 ? frac(0.18F * t)
							       : ping();
		const float c = flowDir == 2 || flowDir == 3 ? v : u;
		// The factor 1.06 carries the soft edge, 0.06 wide, past the end: at p = 1 and c = 1 it
		// gives 0.06 / 0.06, fully shown.
		const float rf = smooth((1.06F * p - c) / 0.06F);
		const float g = 0.7F * exp(-2500 * square(c - max(0.F, 1.06F * p - 0.03F)));
		return revealed(rf, lerp(color2 * 0.04F, color1, rf) + color2 * g, saturate(lerp(0.04F, 1.F, rf) + g));
	}

	Rgba pulse() const
	{
		const float phase = frac(0.4F * t);
		return recoloured(lerp(color1, color2, phase < 0.5F ? smooth(2 * phase) : 1 - smooth(2 * phase - 1)));
	}

	Rgba burst() const
	{
		const float r = radius() * 1.4142F;
		const float s = progress(1 / 0.15F) * (1 + 0.4F * (0.5F + 0.5F * sin(8 * angle())));
		const float rf = 1 - smooth((r - (s - 0.06F)) / 0.06F);
		const float g = 0.5F * exp(-800 * square(r - s));
		return revealed(rf, color1 + color2 * g, rf + g);
	}

	Rgba circle() const
	{
		const float inside = 1.2F * progress(1 / 0.15F) - 2 * radius();
		const float rf = smooth(inside / 0.04F);
		const float g = 0.6F * exp(-2000 * square(inside));
		return revealed(rf, color1 * rf + color2 * g, rf + g);
	}

	Rgba spiral() const
	{
		const float r = 2 * radius();
		const float inside = 1.3F * progress(1 / 0.12F) - frac(angle() / 6.2832F + 3 * r) * (0.5F + 0.5F * r);
		const float rf = smooth(inside / 0.08F);
		const float g = 0.5F * exp(-500 * square(inside));
		return revealed(rf, color1 * rf + color2 * g, rf + g);
	}

	Rgba rainbowGlow() const { return recoloured(spectrum(frac(0.18F * t)), glowOpacity / 100); }
};

} // namespace

QVector4D EffectFormulas::at(int effect, float u, float v) const
{
	// The order is the effects' numbering, and effect must lie from 0 to 15.
	constexpr Rgba (Pixel::*effects[])() const = {
		&Pixel::none,   &Pixel::rainbow,   &Pixel::sweep,  &Pixel::tube,
		&Pixel::jelly,  &Pixel::heartbeat, &Pixel::shake,  &Pixel::typewriter,
		&Pixel::breath, &Pixel::slide,     &Pixel::wipe,   &Pixel::pulse,
		&Pixel::burst,  &Pixel::circle,    &Pixel::spiral, &Pixel::rainbowGlow,
	};
	const Rgba result = (Pixel{*this, u, v}.*effects[effect])();
	return {saturate(result.toVector3D()), saturate(result.w())};
}

} // namespace quelvar::test
