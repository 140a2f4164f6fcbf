/*
 * Finds the media and font files that a scene collection uses, for the backup to take. The
 * collection's JSON is read once and walked twice, for the settings of sources and for those of
 * filters. The gathered settings are then turned into paths of files that exist on this computer,
 * and each path is listed once. A resource that cannot be found is left out and does not fail the
 * scan.
 */
#include "backup/backup-manager.hpp"

#include "backup/fonts.hpp"
#include "backup/obs-config.hpp"
#include "common/json.hpp"

#include <QFileInfo>
#include <QJsonArray>

namespace quelvar {

namespace {

// Appends the settings of every element of every array that has this key, at any depth.
void collectSettings(const QJsonValue &value, const char *key, QList<QJsonObject> &settings)
{
	// On a value of another type toObject() and toArray() give an empty container, so one function
	// serves objects, arrays and plain values, and the recursion ends at the plain ones.
	const QJsonObject object = value.toObject();
	for (const QJsonValue element : object.value(key).toArray()) {
		if (element["settings"].isObject())
			settings.append(element["settings"].toObject());
	}
	for (const QJsonValue member : object)
		collectSettings(member, key, settings);
	for (const QJsonValue element : value.toArray())
		collectSettings(element, key, settings);
}

void collectSourceSettings(const QJsonValue &value, QList<QJsonObject> &settings)
{
	collectSettings(value, "sources", settings);
}

void collectFilterSettings(const QJsonValue &value, QList<QJsonObject> &settings)
{
	collectSettings(value, "filters", settings);
}

void addIfExisting(const QString &path, QStringList &mediaFiles)
{
	// The cheap tests come first, so the disk is asked only about a path that is not listed yet. A
	// folder is no file and is left out.
	if (!path.isEmpty() && !mediaFiles.contains(path) && QFileInfo(path).isFile())
		mediaFiles.append(path);
}

void addExistingMediaPaths(const QJsonObject &sourceSettings, QStringList &mediaFiles)
{
	for (const char *key : {"local_file", "file"})
		addIfExisting(sourceSettings[key].toString(), mediaFiles);
}

void addFontFile(const QJsonValue &font, InstalledFonts &installed, QStringList &fontFiles)
{
	// Settings without a font give an undefined value here, whose face reads as empty text, so
	// most kinds of source need no test of their own.
	const QString face = font["face"].toString();
	if (face.isEmpty())
		return;

	backupLog.info("找到字体源: face='%s', style='%s'", qUtf8Printable(face),
		       qUtf8Printable(font["style"].toString()));
	// The face alone decides which file is taken; the style only goes to the log.
	const QString path = installed.find(face);
	if (path.isEmpty()) {
		backupLog.warning("⚠️ 未找到字体文件: %s", qUtf8Printable(face));
		return;
	}

	backupLog.info("字体文件路径: %s", qUtf8Printable(path));
	if (fontFiles.contains(path)) {
		backupLog.info("字体已在列表中，跳过");
		return;
	}
	fontFiles.append(path);
	backupLog.info("✅ 已添加到字体列表");
}

} // namespace

SceneResourceScan BackupManager::scanSceneResources(const QString &configDir, const QString &sceneCollection)
{
	if (sceneCollection.isEmpty())
		return {};
	const ParsedObject collection = readJsonObject(sceneCollectionFile(configDir, sceneCollection));
	if (!collection)
		return {};

	QList<QJsonObject> sources;
	QList<QJsonObject> filters;
	collectSourceSettings(collection.object, sources);
	collectFilterSettings(collection.object, filters);

	SceneResourceScan scan;
	// One lookup object serves all the sources of this scan.
	InstalledFonts installed;
	for (const QJsonObject &settings : sources) {
		addExistingMediaPaths(settings, scan.mediaFiles);
		addFontFile(settings["font"], installed, scan.fontFiles);
	}
	backupLog.info("字体收集完成，共 %d 个字体文件", static_cast<int>(scan.fontFiles.size()));
	// Filter pictures join the same list as the sources' media, so a picture that both use appears
	// once.
	for (const QJsonObject &settings : filters)
		addIfExisting(settings["image_path"].toString(), scan.mediaFiles);
	return scan;
}

} // namespace quelvar
