#pragma once

#include <chrono>
#include <thread>

namespace quelvar::test {

using namespace std::chrono_literals;

// Polls without running any events. The limit is generous because only a failing test reaches it.
template <typename Condition>
[[nodiscard]] bool pollUntil(Condition condition, std::chrono::milliseconds limit = 30s)
{
	const auto deadline = std::chrono::steady_clock::now() + limit;
	while (!condition()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(2ms);
	}
	return true;
}

} // namespace quelvar::test
