/*
 * Searches font files by the family names stored inside them, and installs the fonts of a backup.
 * A search goes folder by folder and keeps listings, family names and results in the
 * InstalledFonts object, so later searches read less. An install picks a target name, copies the
 * file, loads it and then registers it, in that order, since loading and registering both need the
 * file in its final place. Both check for a stop request between files.
 */
#include "backup/fonts.hpp"

#include "backup/backup-manager.hpp"
#include "backup/font-name.hpp"
#include "common/files.hpp"
#include "common/safe-name.hpp"
#include "common/workers.hpp"
#include "platform/font-store.hpp"

#include <QDir>

namespace quelvar {

using platform::FontReach;
using platform::FontScope;

namespace {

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

	// The family comes from the backup's file but the path is the target's, so this asks whether
	// that very file is registered under that family. Without a readable family the question is
	// skipped and the font goes on to be loaded.
	const std::string family = readFontFamilyName(source).toStdString();
	if (!family.empty() && platform::isFontRegistered({scope, family, toPath(target)})) {
		backupLog.info("字体 '%s' 已安装且已注册，跳过", family.c_str());
		return false;
	}
	backupLog.info("字体文件已存在但未注册: %s", qUtf8Printable(name));
	return true;
}

// The backup's font keeps its file name unless a font of another family has it, which stays: then it takes the
// name with its family beside it. Empty when that is another's too.
QString targetFor(const QString &source, const QDir &folder)
{
	const QFileInfo file(source);
	const QString family = readFontFamilyName(source);
	// A file of the same family counts as free, because placeFont keeps it and copies nothing over
	// it. A source without a readable family cannot be compared, so it gets its plain name.
	const auto isFree = [&family](const QString &target) {
		return family.isEmpty() || !QFileInfo::exists(target) ||
		       readFontFamilyName(target).compare(family, Qt::CaseInsensitive) == 0;
	};
	if (const QString target = folder.filePath(file.fileName()); isFree(target))
		return target;
	// For example, "song.ttf" of the family "Foo" becomes "song (Foo).ttf". The family is text
	// from inside the font, so the name goes through safeFileName. One arg call fills all three
	// places at once, so a "%2" within the file name stays as it is.
	const QString besideIt = folder.filePath(
		safeFileName(QString("%1 (%2).%3").arg(file.completeBaseName(), family, file.suffix())));
	if (isFree(besideIt)) {
		backupLog.info("字体文件名已被另一字体占用，改名安装: %s -> %s", qUtf8Printable(file.fileName()),
			       qUtf8Printable(QFileInfo(besideIt).fileName()));
		return besideIt;
	}
	backupLog.error("字体文件名已被其他字体占用，未恢复: %s", qUtf8Printable(file.fileName()));
	return {};
}

// True once the font is loaded, even if registering it fails afterwards. A font that placeFont
// finds already registered gives false and is not counted.
bool installFont(const QString &source, const QDir &folder, FontScope scope)
{
	const QString target = targetFor(source, folder);
	if (target.isEmpty())
		return false;
	const QString name = QFileInfo(target).fileName();
	// Must be asked before placeFont, which may create the file. It decides whether a failed load
	// may delete the target.
	const bool wasThere = QFileInfo::exists(target);
	if (!placeFont(source, target, scope))
		return false;

	// Read from the target, which may be a file that was there before and not a copy of the
	// source.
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
	// Only for the log. It is worked out before registerFont, which could change the answer.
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
	// Only the last suffix counts, in any letter case: "a.b.TTF" is a font file, "a.ttf.bak" is
	// not.
	return QStringList{"ttf", "otf", "ttc", "otc"}.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

QStringList installedFontFolders()
{
	QStringList folders;
	for (const std::filesystem::path &folder : platform::fontSearchFolders())
		folders.append(fromPath(folder));
	return folders;
}

QString InstalledFonts::findInFolder(const QString &face, const QString &folder)
{
	backupLog.info("搜索目录: %s", qUtf8Printable(folder));
	// A folder is listed once per object, so files added to it later are not seen.
	if (!filesIn.contains(folder)) {
		QStringList &files = filesIn[folder];
		for (const QString &name : QDir(folder).entryList(QDir::Files))
			files.append(QDir(folder).absoluteFilePath(name));
	}
	const QStringList &files = filesIn[folder];
	backupLog.info("目录中有 %d 个文件", static_cast<int>(files.size()));

	int examined = 0;
	for (const QString &path : files) {
		// After a stop request the remaining files are passed over without being opened.
		if (!isFontFile(path) || stopRequested())
			continue;
		++examined;
		// An empty list is kept too, so a file without readable names is not opened again for the
		// next face.
		if (!familiesOf.contains(path)) {
			// A scene names the font in the language of the Windows that saved it.
			familiesOf[path] = readFontFamilyNames(path);
			if (!familiesOf[path].isEmpty())
				backupLog.info("检查字体文件: %s -> 内部名称: %s",
					       qUtf8Printable(QFileInfo(path).fileName()),
					       qUtf8Printable(familiesOf[path].join(", ")));
		}
		if (familiesOf[path].contains(face, Qt::CaseInsensitive)) {
			backupLog.info("✅ 找到匹配字体: %s", qUtf8Printable(path));
			return path;
		}
	}
	backupLog.info("该目录检查了 %d 个字体文件，未找到匹配", examined);
	return {};
}

QString InstalledFonts::find(const QString &face)
{
	if (face.isEmpty())
		return {};
	// A miss is kept as an empty path, so asking again for a face that was not found ends here.
	// "Arial" and "ARIAL" share one entry.
	if (const auto known = found.constFind(face.toCaseFolded()); known != found.cend())
		return *known;

	backupLog.info("开始查找字体 '%s'，搜索 %d 个目录", qUtf8Printable(face), static_cast<int>(folders.size()));
	// This reference points into the hash, so nothing may be inserted into found while the loop
	// runs. findInFolder changes only the other two hashes.
	QString &path = found[face.toCaseFolded()];
	for (const QString &folder : folders) {
		if (!QFileInfo(folder).isDir())
			backupLog.warning("字体目录不存在: %s", qUtf8Printable(folder));
		else if (path = findInFolder(face, folder); !path.isEmpty())
			return path;
	}
	backupLog.warning("⚠️ 所有目录搜索完毕，未找到字体 '%s'", qUtf8Printable(face));
	return {};
}

// What it reads is dropped on return. To look up several faces, keep one InstalledFonts and call
// its find.
QString findFontFile(const QString &face, const QStringList &folders)
{
	return InstalledFonts(folders).find(face);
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
	// Each file has its own try block, so an exception from one font does not keep the others from
	// being installed.
	for (const QString &file : fontFiles) {
		try {
			if (!stopRequested() && installFont(file, folder, scope))
				++installed;
		} catch (...) {
			backupLog.error("字体安装异常: %s", qUtf8Printable(QFileInfo(file).fileName()));
		}
	}

	// Announced once after the whole batch, and not at all when no font was installed.
	if (installed > 0) {
		platform::announceFontChange();
		backupLog.info("已发送字体变更通知");
		backupLog.info("字体安装完成，请重启 OBS 以使字体生效");
	}
	return installed;
}

} // namespace quelvar
