#pragma once

#include <chrono>

namespace quelvar {

// Lets a click through only when the last one that it let through is long enough ago.
class ClickThrottle {
public:
	constexpr explicit ClickThrottle(std::chrono::milliseconds interval) : interval(interval) {}

	bool accept()
	{
		const auto now = std::chrono::steady_clock::now();
		if (now < nextClick)
			return false;
		nextClick = now + interval;
		return true;
	}

private:
	std::chrono::milliseconds interval;
	std::chrono::steady_clock::time_point nextClick;
};

} // namespace quelvar
