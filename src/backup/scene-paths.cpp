#include "backup/scene-paths.hpp"

#include "backup/backup-format.hpp"
#include "common/files.hpp"
#include "common/json.hpp"
#include "common/log.hpp"

#include <QDir>
#include <QJsonArray>

#include <functional>
#include <vector>

namespace quelvar {

namespace {

// Qt's JSON containers hand out copies, so a change has to be written back at every level. An edit changes a value
// in place and returns the number of its changes.
using Edit = std::function<int(QJsonValue &)>;

template <typename Container>
int editEach(QJsonValue &value, Container container, const Edit &edit)
{
	int changes = 0;
	for (QJsonValueRef slot : container) {
		QJsonValue child = slot;
		if (const int count = edit(child); count > 0) {
			slot = child;
			changes += count;
		}
	}
	if (changes > 0)
		value = container;
	return changes;
}

Edit inElements(const Edit &edit)
{
	return [edit](QJsonValue &array) { return editEach(array, array.toArray(), edit); };
}

Edit inMember(const char *key, const Edit &edit)
{
	return [key, edit](QJsonValue &parent) {
		QJsonObject object = parent.toObject();
		QJsonValue member = object.value(key);
		const int changes = edit(member);
		if (changes > 0) {
			object[key] = member;
			parent = object;
		}
		return changes;
	};
}

Edit allOf(const std::vector<Edit> &edits)
{
	return [edits](QJsonValue &value) {
		int changes = 0;
		for (const Edit &edit : edits)
			changes += edit(value);
		return changes;
	};
}

int editAtAnyDepth(QJsonValue &value, const Edit &edit)
{
	const Edit descend = [&edit](QJsonValue &child) { return editAtAnyDepth(child, edit); };
	if (value.isArray())
		return editEach(value, value.toArray(), descend);
	if (!value.isObject())
		return 0;
	const int changes = edit(value);
	return changes + editEach(value, value.toObject(), descend);
}

int rewriteScenePaths(QJsonValue &value, const std::function<QString(const QString &)> &rewrite)
{
	const Edit path = [&rewrite](QJsonValue &text) {
		const QString before = text.toString();
		const QString after = rewrite(before);
		if (after == before)
			return 0;
		text = after;
		return 1;
	};
	const Edit sourceSettings = allOf({
		inMember("local_file", path),
		inMember("file", path),
		inMember("files", inElements(allOf({path, inMember("value", path)}))),
	});
	const Edit sources = inMember("sources", inElements(inMember("settings", sourceSettings)));
	const Edit filters = inMember("filters", inElements(inMember("settings", inMember("image_path", path))));
	return editAtAnyDepth(value, allOf({sources, filters}));
}

// The first of these that a path contains shows where its part inside the backup folder begins.
constexpr const char *markers[] = {
	"素材\\媒体\\",    "素材/媒体/",    "素材\\字体\\",    "素材/字体/",    "\\素材\\",   "/素材/",
	"assets\\media\\", "assets/media/", "assets\\fonts\\", "assets/fonts/", "\\assets\\", "/assets/",
};

constexpr struct {
	const char *folder;
	const char *logTag;
} foldersToSearch[] = {
	{backupEntry::media, ""},
	{backupEntry::legacyMedia, "(旧版)"},
	{backupEntry::fonts, "(字体)"},
	{backupEntry::legacyFonts, "(旧版字体)"},
};

QString withSlashes(QString path)
{
	return path.replace('\\', '/');
}

bool isAbsoluteOnAnySystem(const QString &path)
{
	return path.startsWith('/') || path.mid(1).startsWith(':') || withSlashes(path).startsWith("//");
}

// Nothing for a path that climbs out, or that leads through a link: a package could show the viewers the profile
// that lies near the backups, or any other file of the user's.
std::optional<QString> anchored(const QString &relativePath, const RestoredBackup &backup)
{
	const QString path = withSlashes(relativePath);
	if (QDir::cleanPath(path).section('/', 0, 0) == "..")
		return std::nullopt;
	const QString resolved = backup.tree.folder() + '/' + QDir::toNativeSeparators(path);
	if (!backup.tree.holds(resolved))
		return std::nullopt;
	return resolved;
}

std::optional<QString> resolveRelative(const QString &path, const RestoredBackup &backup)
{
	if (!withSlashes(path).startsWith("assets/", Qt::CaseInsensitive) && !withSlashes(path).startsWith("素材/"))
		return std::nullopt;
	std::optional<QString> resolved = anchored(path, backup);
	if (resolved)
		backupLog.info("相对路径修复: %s -> %s", qUtf8Printable(path), qUtf8Printable(*resolved));
	return resolved;
}

// The index tells which of the files of one name a path had, whether or not the scene file was rewritten.
std::optional<QString> resolveByIndex(const QString &path, const RestoredBackup &backup)
{
	std::optional<QString> resolved = anchored(backup.index->value(path).toString(), backup);
	if (!resolved || !QFileInfo(*resolved).isFile())
		return std::nullopt;
	backupLog.info("按索引查找成功: %s -> %s", qUtf8Printable(path), qUtf8Printable(*resolved));
	return resolved;
}

std::optional<QString> resolveByFileName(const QString &path, const RestoredBackup &backup)
{
	const QString name = withSlashes(path).section('/', -1);
	for (const auto &[folder, logTag] : foldersToSearch) {
		const QString resolved = backup.tree.folder() + '/' + folder + '/' + name;
		if (!QFileInfo(resolved).isFile() || !backup.tree.holds(resolved))
			continue;
		backupLog.info("按文件名查找成功%s: %s -> %s", logTag, qUtf8Printable(path), qUtf8Printable(resolved));
		return resolved;
	}
	return std::nullopt;
}

std::optional<QString> resolveAbsolute(const QString &path, const RestoredBackup &backup)
{
	if (backup.index && backup.index->contains(path))
		return resolveByIndex(path, backup);
	for (const QString marker : markers) {
		const qsizetype at = path.indexOf(marker, 0, Qt::CaseInsensitive);
		if (at < 0)
			continue;
		std::optional<QString> resolved =
			anchored(path.mid(withSlashes(marker).startsWith('/') ? at + 1 : at), backup);
		// The user's own folders may have such names too.
		if (!resolved || (!QFileInfo::exists(*resolved) && QFileInfo::exists(path)))
			return std::nullopt;
		backupLog.info("绝对路径修复: %s -> %s", qUtf8Printable(path), qUtf8Printable(*resolved));
		return resolved;
	}
	// Another file of its name must not take the place of one that was not backed up, gone or not.
	return backup.index ? std::nullopt : resolveByFileName(path, backup);
}

} // namespace

std::optional<QJsonValue> parseSceneCollection(const QByteArray &json)
{
	const ParsedObject collection = parseJsonObject(json);
	if (collection)
		return QJsonValue(collection.object);
	backupLog.warning("解析场景JSON失败: %s", qUtf8Printable(collection.error));
	return std::nullopt;
}

int rewriteScenePathsForBackup(QJsonValue &value, const QHash<QString, QString> &newPaths)
{
	return rewriteScenePaths(value, [&newPaths](const QString &path) { return newPaths.value(path, path); });
}

RestoredBackup::RestoredBackup(const QString &folder) : tree(folder)
{
	// A backup that has none, or a damaged one, may hold a copy of any file. One that links elsewhere is not its
	// own.
	const QString file = tree.folder() + '/' + backupEntry::index;
	if (!tree.holds(file))
		return;
	if (ParsedObject read = readJsonObject(file))
		index = std::move(read.object);
}

int rewriteScenePathsForRestore(QJsonValue &value, const RestoredBackup &backup)
{
	return rewriteScenePaths(value, [&backup](const QString &path) { return resolveRestoredPath(path, backup); });
}

QString resolveRestoredPath(const QString &path, const RestoredBackup &backup)
{
	if (path.isEmpty())
		return path;
	const std::optional<QString> resolved =
		isAbsoluteOnAnySystem(path) ? resolveAbsolute(path, backup) : resolveRelative(path, backup);
	if (!resolved)
		backupLog.info("路径无法识别，保持原样: %s", qUtf8Printable(path));
	return resolved.value_or(path);
}

} // namespace quelvar
