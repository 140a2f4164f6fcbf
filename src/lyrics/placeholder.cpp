#include "lyrics/placeholder.hpp"

#include "platform/text-canvas.hpp"

namespace quelvar {

std::vector<std::uint32_t> drawPlaceholder()
{
	using namespace platform;
	constexpr Argb ground = 0xFF1E1E1E;
	constexpr Argb ink = 0xFF99FFAA;
	const std::string text = "未检测到桌面歌词窗口，请先打开音乐播放器的桌面歌词";
	const auto [width, height] = placeholderSize;
	std::vector<Argb> pixels(static_cast<size_t>(width) * height, ground);

	// At this size the face's lines are 72 pixels high.
	const auto font = makeTextFont({.face = "微软雅黑", .size = 54, .bold = true});
	const auto size = font ? font->measure(text, TextAlign::Left, true) : std::nullopt;
	if (!size)
		return pixels;

	const float left = (static_cast<float>(width) - size->width) / 2;
	const float top = (static_cast<float>(height) - size->height) / 2;
	if (const auto canvas = font->openCanvas({pixels.data(), width, height}, true))
		canvas->drawText({text, TextAlign::Left, left, top, *size}, Paint::solid(ink));
	return pixels;
}

} // namespace quelvar
