#include "backup/fonts.hpp"

#include "backup/backup-manager.hpp"
#include "backup/font-name.hpp"
#include "common/files.hpp"
#include "common/workers.hpp"
#include "platform/font-store.hpp"

#include <QDir>

namespace quelvar {

using platform::FontReach;
using platform::FontScope;

namespace {

QString findInFolder(const QString &face, const QDir &folder)
{
	backupLog.info("搜索目录: %s", qUtf8Printable(folder.path()));
	const QStringList names = folder.entryList(QDir::Files);
	backupLog.info("目录中有 %d 个文件", static_cast<int>(names.size()));

	int examined = 0;
	for (const QString &name : names) {
		if (!isFontFile(name) || stopRequested())
			continue;
		++examined;
		const QString path = folder.absoluteFilePath(name);
		// A scene names the font in the language of the Windows that saved it.
		const QStringList families = readFontFamilyNames(path);
		if (families.isEmpty())
			continue;
		backupLog.info("检查字体文件: %s -> 内部名称: %s", qUtf8Printable(name),
			       qUtf8Printable(families.join(", ")));
		if (families.contains(face, Qt::CaseInsensitive)) {
			backupLog.info("✅ 找到匹配字体: %s", qUtf8Printable(path));
			return path;
		}
	}
	backupLog.info("该目录检查了 %d 个字体文件，未找到匹配", examined);
	return {};
}

// Puts the font into the fonts folder, unless a file of its name is there. False when there is no more to do.
bool placeFont(const QString &source, const QString &target, FontScope scope)
{
	const QString name = QFileInfo(target).fileName();
	if (!QFileInfo::exists(target)) {
		if (!copyFile(source, target)) {
			backupLog.error("字体文件复制失败: %s", qUtf8Printable(name));
			return false;
		}
		backupLog.info("字体文件已复制: %s", qUtf8Printable(name));
		return true;
	}

	const std::string family = readFontFamilyName(source).toStdString();
	if (!family.empty() && platform::isFontRegistered({scope, family, toPath(target)})) {
		backupLog.info("字体 '%s' 已安装且已注册，跳过", family.c_str());
		return false;
	}
	backupLog.info("字体文件已存在但未注册: %s", qUtf8Printable(name));
	return true;
}

bool installFont(const QString &source, const QDir &folder, FontScope scope)
{
	const QString name = QFileInfo(source).fileName();
	const QString target = folder.filePath(name);
	const bool wasThere = QFileInfo::exists(target);
	if (!placeFont(source, target, scope))
		return false;

	const std::string family = readFontFamilyName(target).toStdString();
	if (family.empty()) {
		backupLog.error("无法获取字体名称: %s", qUtf8Printable(name));
		return false;
	}

	int loaded = platform::loadFont(toPath(target), FontReach::ThisProcess);
	if (loaded < 1)
		loaded = platform::loadFont(toPath(target), FontReach::AllProcesses);
	if (loaded < 1) {
		backupLog.error("字体加载失败: %s", qUtf8Printable(name));
		if (!wasThere)
			QFile::remove(target);
		return false;
	}
	backupLog.info("字体已加载到系统: %s (loaded=%d)", qUtf8Printable(name), loaded);

	// Beside the value of another file of the family, which may be gone.
	const platform::FontRegistration registration(scope, family, toPath(target));
	const std::string &written =
		platform::isFontRegistered(registration) ? registration.besideOthers : registration.name;
	if (platform::registerFont(registration))
		backupLog.info("字体已写入注册表 %s: %s = %s", scope == FontScope::System ? "HKLM" : "HKCU",
			       written.c_str(), registration.data.c_str());
	return true;
}

} // namespace

bool isFontFile(const QString &path)
{
	return QStringList{"ttf", "otf", "ttc", "otc"}.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

QStringList installedFontFolders()
{
	QStringList folders;
	for (const std::filesystem::path &folder : platform::fontSearchFolders())
		folders.append(fromPath(folder));
	return folders;
}

QString findFontFile(const QString &face, const QStringList &folders)
{
	if (face.isEmpty())
		return {};

	backupLog.info("开始查找字体 '%s'，搜索 %d 个目录", qUtf8Printable(face), static_cast<int>(folders.size()));
	for (const QString &folder : folders) {
		if (!QFileInfo(folder).isDir())
			backupLog.warning("字体目录不存在: %s", qUtf8Printable(folder));
		else if (const QString path = findInFolder(face, folder); !path.isEmpty())
			return path;
	}
	backupLog.warning("⚠️ 所有目录搜索完毕，未找到字体 '%s'", qUtf8Printable(face));
	return {};
}

int BackupManager::installFonts(const QStringList &fontFiles)
{
	const FontScope scope = platform::widestFontScope();
	const QString folder = fromPath(platform::fontsFolder(scope));
	backupLog.info("字体安装目录: %s (管理员: %s)", qUtf8Printable(QDir::toNativeSeparators(folder)),
		       scope == FontScope::System ? "是" : "否");
	if (folder.isEmpty()) {
		backupLog.error("无法确定字体安装目录，字体未安装");
		return 0;
	}
	QDir().mkpath(folder);

	int installed = 0;
	for (const QString &file : fontFiles) {
		try {
			if (!stopRequested() && installFont(file, folder, scope))
				++installed;
		} catch (...) {
			backupLog.error("字体安装异常: %s", qUtf8Printable(QFileInfo(file).fileName()));
		}
	}

	if (installed > 0) {
		platform::announceFontChange();
		backupLog.info("已发送字体变更通知");
		backupLog.info("字体安装完成，请重启 OBS 以使字体生效");
	}
	return installed;
}

} // namespace quelvar
