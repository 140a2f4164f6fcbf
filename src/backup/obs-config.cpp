#include "backup/obs-config.hpp"

#include "common/frontend.hpp"

#include <util/platform.h>
#include <util/util.hpp>

#include <QDir>
#include <QStandardPaths>

#include <mutex>
#include <stdexcept>

namespace quelvar {
namespace {

// A portable OBS keeps its configuration in a folder of its own, which only the front end knows: the current
// profile lies in <configuration>/basic/profiles/<folder>. Empty when the front end cannot tell.
QString configDirOfFrontend()
{
	if (!frontend().get_current_profile_path)
		return {};
	BPtr<char> profile;
	try {
		profile = frontend().get_current_profile_path();
	} catch (const std::invalid_argument &) {
		// From OBS 31 it throws while the profile setting names no profile.
		return {};
	}
	if (!profile || !*profile)
		return {};
	// OBS may give it relative to its working folder, which is kept by the absolute path.
	const QFileInfo configDir(QDir::cleanPath(QDir(QString::fromUtf8(profile.Get())).absoluteFilePath("../../..")));
	return configDir.isDir() ? configDir.absoluteFilePath() : QString();
}

} // namespace

QString getOBSConfigDir()
{
	// OBS never moves it while it runs. Asked once of each front end, so that workers need not call it.
	static std::mutex lock;
	static QString knownToFrontend;
	static unsigned frontendAsked = 0;
	{
		const std::lock_guard locked(lock);
		if (knownToFrontend.isEmpty() || frontendAsked != frontendsSet()) {
			knownToFrontend = configDirOfFrontend();
			frontendAsked = frontendsSet();
		}
		if (!knownToFrontend.isEmpty())
			return knownToFrontend;
	}

	char path[512] = {};
	if (os_get_config_path(path, sizeof(path), "obs-studio") > 0 && QFileInfo(path).isDir())
		return path;
	return QFileInfo(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).path() + "/obs-studio";
}

QString profilesFolder(const QString &configDir)
{
	return QDir(configDir).filePath("basic/profiles");
}

QString sceneCollectionsFolder(const QString &configDir)
{
	return QDir(configDir).filePath("basic/scenes");
}

QString sceneCollectionFile(const QString &configDir, const QString &sceneCollection)
{
	return sceneCollectionsFolder(configDir) + '/' + sceneCollection + ".json";
}

QStringList profilesIn(const QString &folder)
{
	return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList sceneCollectionsIn(const QString &folder)
{
	QStringList names;
	for (const QFileInfo &file : QDir(folder).entryInfoList({"*.json"}, QDir::Files, QDir::Name))
		names.append(file.completeBaseName());
	return names;
}

} // namespace quelvar
