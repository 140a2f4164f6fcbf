/*
 * Checks how a font is registered and then takes a generated font through its whole life: written
 * to the user's folder, loaded, looked up by name, unloaded and removed. The change is announced
 * after loading and again after unloading, before names are looked up.
 */
#include "platform/font-store.hpp"
#include "platform/text.hpp"
#include "support/font-builder.hpp"
#include "support/temp-folder.hpp"

#include <gmock/gmock.h>

#include <fstream>

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

TEST(FontStore, RegistryValuesGoByTheSuffixAndTheScope)
{
	// Only the last suffix counts, in either case, so "a.ttf.otf" is OpenType; an unknown one adds
	// nothing.
	const auto nameFor = [](const char *file) { return FontRegistration(FontScope::User, "楷体", file).name; };
	EXPECT_EQ(nameFor("a.ttf"), "楷体 (TrueType)");
	EXPECT_EQ(nameFor("a.TTC"), "楷体 (TrueType)");
	EXPECT_EQ(nameFor("a.ttf.otf"), "楷体 (OpenType)");
	EXPECT_EQ(nameFor("a.otc"), "楷体");

	const fs::path file = pathFromUtf8("C:/字体/楷.ttf");
	// The system scope keeps the bare file name, the user scope the full path with backslashes.
	EXPECT_EQ(FontRegistration(FontScope::System, "楷体", file).data, "楷.ttf");
	EXPECT_EQ(FontRegistration(FontScope::User, "楷体", file).data, "C:\\字体\\楷.ttf");
}

TEST(FontStore, AnInstalledFontIsFoundUnderItsChineseName)
{
	// On Linux this moves the user's fonts folder. Wine has a prefix of its own.
	const test::TempFolder folder;
	// putenv keeps the pointer it is given, so the string must outlive this test.
	static std::string variable;
	variable = "XDG_DATA_HOME=" + toUtf8(folder.path());
	putenv(variable.data());

	// Asked for after the variable is set, or the font would land in the real folder.
	const fs::path fonts = fontsFolder(FontScope::User);
	const fs::path file = fonts / pathFromUtf8("测试.ttf");
	fs::create_directories(fonts);
	// GDI enumerates the name in the system's language, which under Wine is English.
	std::ofstream(file, std::ios::binary) << test::workingFont({{u"测试字体"}});

	EXPECT_EQ(fontSearchFolders().back(), fonts);
	EXPECT_EQ(loadFont(folder.write("broken.ttf", "not a font"), FontReach::ThisProcess), 0);
	EXPECT_GT(loadFont(file, FontReach::ThisProcess), 0);
	announceFontChange();

	EXPECT_EQ(localizedFaceName("测试字体"), "测试字体");
	// A family without a Chinese name, an empty name and one longer than GDI allows all give an
	// empty answer.
	for (const std::string &family : {std::string("DejaVu Sans"), std::string(), std::string(100, 'x')})
		EXPECT_EQ(localizedFaceName(family), "") << family;

	unloadFont(file, FontReach::ThisProcess);
	fs::remove(file);
	announceFontChange();
	EXPECT_EQ(localizedFaceName("测试字体"), "");
}

} // namespace
} // namespace quelvar::platform
