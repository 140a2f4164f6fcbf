#pragma once

#include <QImage>
#include <QVector2D>
#include <QVector4D>

namespace quelvar::test {

// What an effect should give, worked out on the CPU. It shares nothing with the shader, and spells each
// formula out where the shader has folded them together.
struct EffectFormulas {
	QImage raster; // Straight alpha.
	QVector3D color1;
	QVector3D color2;
	float t = 0;
	int flowDir = 0;
	float flowAngle = 0;
	float sweepWidth = 25;
	float glowOpacity = 100;
	float stay = 0; // On the effect's clock.
	QVector2D jolt; // The shake's, in texture coordinates. Its hash differs from one GPU to the next.
	// From this alpha on, a texel is opaque. The GPU's sampler rounds, so a texel near it may go either way.
	float opaqueFrom = 0.95F;

	// Red, green, blue and alpha, each from 0 to 1.
	QVector4D at(int effect, float u, float v) const;
};

} // namespace quelvar::test
