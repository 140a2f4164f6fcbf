#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Measures text and paints it into memory: GDI+ on Windows, QPainter on Linux. It works on any thread, but
// one font serves one thread at a time. All lengths are pixels.
namespace quelvar::platform {

// Fonts can be made between these two calls. One that is made may outlive the second.
bool startTextEngine();
void stopTextEngine();

using Argb = uint32_t; // 0xAARRGGBB, not premultiplied.

enum class TextAlign { Left, Center, Right };

struct FontDescription {
	std::string face;
	int size = 0; // Of the em square.
	bool bold = false;
	bool italic = false;
	bool underline = false;
	bool strikeout = false;

	bool operator==(const FontDescription &) const = default;
};

struct TextSize {
	float width = 0;
	float height = 0;
};

// Lines end at "\n" and are never wrapped. They are aligned within the box and start at its top.
struct TextBox {
	std::string text;
	TextAlign align = TextAlign::Left;
	float x = 0;
	float y = 0;
	TextSize size;
};

// Where the glyphs' outlines fall. Slanted and overhanging glyphs reach beyond their box.
struct TextInk {
	float left = 0;
	float top = 0;
	float right = 0;
	float bottom = 0;
};

// A gradient across the whole canvas. The angle, clockwise from "to the right", is that on a square canvas,
// which is then stretched: 45 degrees always lead from one corner to the opposite one.
struct Paint {
	Argb from = 0;
	Argb to = 0;
	float degrees = 0;

	static Paint solid(Argb color) { return {color, color}; }
};

// Rows from top to bottom, without gaps.
struct PixelView {
	Argb *pixels = nullptr;
	int width = 0;
	int height = 0;
};

// The pixels are complete once the canvas has been destroyed.
class TextCanvas {
public:
	virtual ~TextCanvas() = default;

	// Whatever is painted from now on moves to the right by factor * (y - pivotY).
	virtual void shear(float factor, float pivotY) = 0;

	virtual void drawText(const TextBox &box, const Paint &paint) = 0;

	// The glyphs' outline, without underline and strikeout, filled over what is there.
	virtual void fillPath(const TextBox &box, const Paint &paint) = 0;
};

class TextFont {
public:
	virtual ~TextFont() = default;

	// Trailing spaces count.
	virtual std::optional<TextSize> measure(const std::string &text, TextAlign align, bool antialias) const = 0;

	// Of the glyphs drawn in the box, without underline and strikeout. Empty when there is no ink.
	virtual std::optional<TextInk> ink(const TextBox &box) const = 0;

	// Null when it cannot be made. The font and the pixels must outlive it.
	virtual std::unique_ptr<TextCanvas> openCanvas(PixelView view, bool antialias) const = 0;
};

// A face that is not installed gives the system's sans-serif. Null when no font results at all.
std::unique_ptr<TextFont> makeTextFont(const FontDescription &description);

} // namespace quelvar::platform
