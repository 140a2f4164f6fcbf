#pragma once

#include "support/temp-folder.hpp"
#include "support/test-window.hpp"

#include <cstdio>

namespace quelvar::test {

// A TestWindow in another process, whose program has the given file name.
class FakePlayer {
public:
	FakePlayer(std::string_view executable, const TestWindow::Look &look);
	FakePlayer(const FakePlayer &) = delete;
	FakePlayer &operator=(const FakePlayer &) = delete;
	~FakePlayer();

	platform::WindowId id() const { return window; }
	// Does not wait for it to happen.
	void resize(platform::WindowSize size);

private:
	void send(const std::string &line);

	TempFolder folder;
	std::FILE *input;
	platform::WindowId window = 0;
};

} // namespace quelvar::test
