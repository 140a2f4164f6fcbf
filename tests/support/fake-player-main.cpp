// Stands in for a music player: run a copy of it under the player's file name.
//
// It reads a class, a title and "WIDTH HEIGHT IS_TOOL_WINDOW", each on a line, shows that window and prints its
// id. Each further "WIDTH HEIGHT" resizes the window. Anything else, or the end of the input, ends the program.

#include "support/test-window.hpp"

#include <iostream>

int main()
{
	quelvar::test::TestWindow::Look look;
	std::getline(std::cin, look.className);
	std::getline(std::cin, look.title);
	if (!(std::cin >> look.size.width >> look.size.height >> look.toolWindow))
		return 1;

	quelvar::test::TestWindow window(look);
	std::cout << window.id() << std::endl;
	while (std::cin >> look.size.width >> look.size.height)
		window.resize(look.size);
}
