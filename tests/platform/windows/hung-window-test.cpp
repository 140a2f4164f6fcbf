#include "platform/windows/hwnd.hpp"

#include <gmock/gmock.h>

#include <future>

namespace quelvar::platform {
namespace {

using namespace std::chrono_literals;

TEST(HungWindow, HoldsUpNeitherTheListNorTheStyleChange)
{
	// It hangs because this thread takes no messages while it waits below.
	const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"Static", L"hung", WS_POPUP | WS_VISIBLE, 0, 0, 300, 50,
					    nullptr, nullptr, nullptr, nullptr);
	const auto id = reinterpret_cast<WindowId>(window);

	auto listed = std::async(std::launch::async, [id] {
		makeAppWindow(id);
		return visibleWindows();
	});
	ASSERT_EQ(listed.wait_for(60s), std::future_status::ready);
	EXPECT_THAT(listed.get(), testing::Contains(testing::FieldsAre(id, "Static", "hung")));
	DestroyWindow(window);
}

} // namespace
} // namespace quelvar::platform
