#pragma once

#include "assets/plugins/installed-plugins.hpp"
#include "support/obs-test.hpp"

#include <QJsonDocument>

namespace quelvar::test {

// A small OBS installation, with nothing in it but what OBS ships.
class PluginTest : public FrontendTest {
protected:
	PluginTest()
	{
		for (const QString &file : shipped)
			putFile(obs.root + '/' + file, "OBS's own");
	}

	QJsonObject savedRecords() const
	{
		return QJsonDocument::fromJson(savedSetting("InstalledPlugins").toUtf8()).object();
	}

	const QStringList shipped = {"bin/64bit/obs", "data/libobs/default.effect",
				     "data/obs-plugins/obs-ffmpeg/en.ini", "data/obs-studio/theme.qss",
				     "obs-plugins/64bit/obs-ffmpeg.so"};
	const ObsFolders obs = {folder / "直播 100%/obs"};
	InstalledPlugins installed{obs};
};

} // namespace quelvar::test
