#pragma once

#include "platform/desktop-windows.hpp"

#include <memory>

namespace quelvar::test {

// A frameless window that looks like lyrics: white text on black, after a square of one known colour.
// Every member returns only once the change can be seen from outside.
class TestWindow {
public:
	static constexpr int squareAt = 10;
	static constexpr int squareSize = 20;
	static constexpr std::uint32_t squareColour = 0x204080;
	static constexpr int textLeft = 40;

	struct Look {
		std::string className;
		std::string title;
		platform::WindowSize size = {400, 60};
		bool toolWindow = false;
		bool topmost = false;
	};

	explicit TestWindow(const Look &look);
	~TestWindow();

	platform::WindowId id() const;
	void resize(platform::WindowSize size);
	void hide();
	void putCursorAt(int x, int y);

private:
	struct Native;
	std::unique_ptr<Native> native;
};

// A number that grows with every handle that this process leaks.
size_t handlesInUse();

} // namespace quelvar::test
