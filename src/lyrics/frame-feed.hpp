#pragma once

#include "platform/desktop-windows.hpp"

#include <functional>
#include <memory>

namespace quelvar {

struct LyricFrame {
	enum class Outcome { NoWindow, NoPicture, Captured };

	Outcome outcome = Outcome::NoWindow;
	platform::WindowSize size;
	std::vector<std::uint32_t> pixels; // 0xAARRGGBB.
};

// Makes frames on a thread of its own, at most 30 a second and no faster than they are taken. A capture lasts
// as long as the player hangs, so nothing here ever waits for that thread, not even the destructor.
class FrameFeed {
public:
	// Fills in the one frame again and again. It is also destroyed on the feed's thread, maybe after the feed.
	using Grab = std::function<void(LyricFrame &)>;

	explicit FrameFeed(Grab grab);
	FrameFeed(const FrameFeed &) = delete;
	FrameFeed &operator=(const FrameFeed &) = delete;
	~FrameFeed();

	// Lends the new frame, if there is one, and then has the next one made.
	void take(const std::function<void(const LyricFrame &)> &use);

private:
	struct Handover;

	static void run(const std::shared_ptr<Handover> &handover, Grab grab);

	std::shared_ptr<Handover> handover;
};

} // namespace quelvar
