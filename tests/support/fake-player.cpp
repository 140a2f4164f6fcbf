/*
 * Copies the player program into a temporary folder under the wanted file name and runs it with
 * popen. Commands go through its standard input; the window id comes back through a file, as the
 * pipe carries only one direction.
 */
#include "support/fake-player.hpp"

#include "support/poll.hpp"

namespace quelvar::test {
namespace {

std::string toText(platform::WindowSize size)
{
	return std::to_string(size.width) + " " + std::to_string(size.height);
}

} // namespace

FakePlayer::FakePlayer(std::string_view executable, const TestWindow::Look &look)
{
	std::filesystem::copy_file(PLAYER_PROGRAM, folder / executable);
	input = popen(((folder / executable).string() + " >" + (folder / "id").string()).c_str(), "w");
	send(look.className + "\n" + look.title + "\n" + toText(look.size) + (look.toolWindow ? " 1" : " 0"));

	// The line break comes last, so an id without it may be incomplete.
	if (!pollUntil([this] { return folder.read("id").ends_with('\n'); }))
		throw std::runtime_error("The fake player showed no window");
	window = std::stoull(folder.read("id"));
}

FakePlayer::~FakePlayer()
{
	// Not a number, so the program's reading loop ends and pclose can return.
	send("quit");
	pclose(input);
}

void FakePlayer::resize(platform::WindowSize size)
{
	send(toText(size));
}

void FakePlayer::send(const std::string &line)
{
	std::fprintf(input, "%s\n", line.c_str());
	std::fflush(input);
}

} // namespace quelvar::test
