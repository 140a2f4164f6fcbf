#include "common/safe-name.hpp"

#include "support/qt.hpp"

namespace quelvar::test {
namespace {

TEST(SafeName, LeavesOneHarmlessFileName)
{
	const std::pair<QString, QString> cases[] = {
		{"烟花 (1) 100%.tar.mp4", "烟花 (1) 100%.tar.mp4"},
		{"../../up.png", "up.png"},
		{"..\\..\\up.png", "up.png"},
		{"C:evil.dll", "C_evil.dll"},
		{"a.txt:stream", "a.txt_stream"},
		{"a<b>|?*\"\n.txt", "a_b______.txt"},
		{"name. . ", "name"},
		{".temp_upload_a1B2c3", "temp_upload_a1B2c3"},
		{"..hidden.zip", "hidden.zip"},
		{"..", "未命名"},
		{".. ", "未命名"},
		{"folder/", "未命名"},
		{"", "未命名"},
		{"nul", "_nul"},
		{"COM1 .tar.gz", "_COM1 .tar.gz"},
		{"console.png", "console.png"},
	};
	for (const auto &[name, safe] : cases) {
		EXPECT_EQ(safeFileName(name), safe);
		EXPECT_TRUE(isSafeFileName(safe));
	}
	EXPECT_THAT(safeFileName(QChar(0xD800) + QString("C:x")), testing::Not(HasText(':')));
}

} // namespace
} // namespace quelvar::test
