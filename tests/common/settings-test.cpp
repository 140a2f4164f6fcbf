#include "common/module-folders.hpp"
#include "common/services.hpp"
#include "common/settings-store.hpp"
#include "support/obs-test.hpp"

namespace quelvar::test {
namespace {

using Settings = FrontendTest;

TEST_F(Settings, ABatchIsSavedWhenItEnds)
{
	{
		SettingsStore store;
		store.setText("DeviceName", "扬声器");
		store.setInt("MixTrack", 7);
		EXPECT_EQ(savedSetting("DeviceName"), "");
	}
	EXPECT_EQ(savedSetting("DeviceName"), "扬声器");
	EXPECT_EQ(SettingsStore().getInt("MixTrack", 0, 7, 1), 7);
	EXPECT_EQ(SettingsStore().getInt("MixTrack", 0, 5, 1), 1);
}

TEST_F(Settings, TheUserConfigurationComesFirstEvenWhenItIsNull)
{
	api.get_user_config = []() -> config_t * { return nullptr; };
	setFrontend(api);
	SettingsStore().setBool("WasActive", true);
	EXPECT_FALSE(SettingsStore());
	EXPECT_EQ(SettingsStore().getText("DeviceId", "default"), "default");
	EXPECT_EQ(savedSetting("WasActive"), "");
}

TEST(Services, TheUsersFileReplacesTheDistributors)
{
	EXPECT_EQ(readServiceSettings().cloudSigningKey, "");

	const QString shipped =
		putFile(moduleFolders().data + "/services.ini",
			"# Comment\r\n[Services]\r\nCloudServer=https://a.example/\r\nCloudSigningKey=k=#1\r\n");
	EXPECT_EQ(serviceUrl(readServiceSettings().cloudServer, "/upload.php"), "https://a.example/upload.php");
	EXPECT_EQ(readServiceSettings().cloudSigningKey, "k=#1");

	// The distributor's key must not be used with the user's server.
	const QString own =
		putFile(moduleFolders().config + "/services.ini", "[Services]\nCloudServer=https://b.example");
	EXPECT_EQ(readServiceSettings().cloudServer, "https://b.example");
	EXPECT_EQ(readServiceSettings().cloudSigningKey, "");

	QFile::remove(shipped);
	QFile::remove(own);
}

TEST(Services, CodeComesOnlyOverHttpsOrFromThisMachine)
{
	for (const char *url : {"https://a.example/x", "HTTP://localhost/x", "http://127.0.0.1:80/x", "http://[::1]:9"})
		EXPECT_TRUE(isSafeSourceOfCode(url)) << url;
	for (const char *url : {"", "http://a.example/", "http://127.0.0.1.a.example/", "http://localhost@a.example/",
				"http://localhost:80@a.example/", "ftp://localhost/"})
		EXPECT_FALSE(isSafeSourceOfCode(url)) << url;
}

} // namespace
} // namespace quelvar::test
