/*
 * Finds installed font files, reads the family out of a font file, and puts text in a given font
 * into the current scene. The steps feed each other: a file name leads to an installed path, the
 * path to a family name, and the family into the settings of a new text source. Scene failures are
 * logged here and come back with an empty message, so the callers word what the user reads.
 */
#include "assets/import/font-assets.hpp"

#include "assets/import/font-install.hpp"
#include "common/files.hpp"
#include "common/log.hpp"
#include "common/safe-name.hpp"
#include "common/scene.hpp"
#include "platform/host.hpp"

#include <QFontDatabase>
#include <QStringList>

namespace quelvar {
namespace {

OBSSourceAutoRelease createTextSource(const QString &name, const QString &family, const QString &text)
{
	const OBSDataAutoRelease font = obs_data_create();
	obs_data_set_string(font, "face", qUtf8Printable(family));
	obs_data_set_int(font, "size", 256);
	obs_data_set_int(font, "flags", 0);
	obs_data_set_string(font, "style", "Regular");

	const OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_obj(settings, "font", font);
	obs_data_set_string(settings, "text", qUtf8Printable(text));
	obs_data_set_int(settings, "color", 0xFFFFFF);
	obs_data_set_int(settings, "opacity", 100);
	obs_data_set_string(settings, "align", "center");

	// The ids are tried in the order of the host's list, and the first that yields a source wins.
	// Null comes back only when none does.
	for (const std::string &type : platform::hostFacts().textSourceIds) {
		if (OBSSourceAutoRelease source = createUniqueSource(type.c_str(), name, settings))
			return source;
	}
	return nullptr;
}

} // namespace

QString installedFontFile(const QString &file)
{
	return file.isEmpty() ? QString() : fromPath(findInstalledFont(toPath(safeFileName(file))));
}

QString qtFamilyOf(const QString &fontFile)
{
	// The font is registered with Qt just long enough to read its name. A negative id means there
	// is nothing to remove again.
	const int id = QFontDatabase::addApplicationFont(fontFile);
	if (id < 0)
		return {};
	// value(0) gives empty text instead of reading past an empty list.
	QString family = QFontDatabase::applicationFontFamilies(id).value(0);
	QFontDatabase::removeApplicationFont(id);
	return family;
}

QString fontFamilyForFile(const QString &fontFile, const QString &fallback)
{
	const QString family = qtFamilyOf(fontFile);
	return family.isEmpty() ? fallback : QString::fromStdString(faceNameOf(family.toStdString()));
}

Outcome addFontTextToScene(const QString &family, const QString &text)
{
	const CurrentScene scene;
	if (!scene) {
		assetLog.warning("无法获取当前场景，跳过添加文字源");
		return failure({});
	}

	const QString shownText = text.isEmpty() ? family : text;
	const QString name = QString("字体_%1").arg(shownText);
	const OBSSourceAutoRelease source = createTextSource(name, family, shownText);
	// The scene takes its own reference, so the one held here can go at the end.
	if (!source || !obs_scene_add(scene.get(), source)) {
		assetLog.error("无法创建文字源: %s", qUtf8Printable(name));
		return failure({});
	}
	return success(QString("已添加字体 \"%1\" 的文字标签到场景").arg(shownText));
}

} // namespace quelvar
