#include "assets/plugins/plugin-manifest.hpp"

#include "assets/plugins/obs-folders.hpp"
#include "common/module-folders.hpp"
#include "common/safe-name.hpp"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace quelvar {
namespace {

// What OBS 28 to 32 put in their folder for plug-ins, without suffixes. Nothing on the disk tells these from
// what was added later.
constexpr const char *shippedWithObs[] = {
	"aja", "aja-output-ui", "coreaudio-encoder", "decklink", "decklink-captions", "decklink-output-ui", "enc-amf",
	"frontend-tools", "image-source", "linux-alsa", "linux-capture", "linux-jack", "linux-pipewire",
	"linux-pulseaudio", "linux-v4l2", "nv-filters", "obs-browser", "obs-ffmpeg", "obs-filters", "obs-libfdk",
	"obs-nvenc", "obs-outputs", "obs-qsv11", "obs-text", "obs-transitions", "obs-vst", "obs-webrtc",
	"obs-websocket", "obs-x264", "rtmp-services", "text-freetype2", "vlc-video", "win-capture", "win-dshow",
	"win-wasapi",
	// The browser source's run time.
	"chrome_100_percent", "chrome_200_percent", "chrome_elf", "icudtl", "libcef", "libEGL", "libGLESv2", "locales",
	"obs-browser-page", "resources", "snapshot_blob", "v8_context_snapshot"};

constexpr const char *dataOfObs[] = {"libobs", "obs-scripting", "obs-studio"};

// In upper case, as NTFS compares names.
template <typename Names>
bool isAmong(const Names &names, const QString &name)
{
	return std::ranges::any_of(names, [upper = name.toUpper()](const char *each) {
		return upper == QString::fromLatin1(each).toUpper();
	});
}

// Only names that every file system compares as the lists above do. NTFS folds case by its own table, in which
// "wın-capture" is "win-capture", and knows most files by a short name too, such as "OBS-PL~1".
bool isPlainName(const QString &name)
{
	const QRegularExpression plain(R"(^[A-Za-z0-9._-]+$)");
	return isSafeFileName(name) && name.contains(plain);
}

// Windows knows most files by a short name too, such as "OBS-PL~1", which would get past the lists above.
bool isRecordedName(const QString &name)
{
	const QRegularExpression shortName(R"(^[^.]{1,6}~\d+(\.[^.]{1,3})?$)");
	return isSafeFileName(name) && !name.contains('%') && !name.contains(shortName);
}

bool follows(NameRule rule, const QString &name)
{
	return rule == NameRule::Package ? isPlainName(name) : isRecordedName(name);
}

QStringList textsOf(const QJsonValue &array)
{
	QStringList texts;
	for (const QJsonValue each : array.toArray())
		texts.append(each.toString());
	return texts;
}

QStringList only(bool (*isUsable)(const QString &, NameRule), NameRule rule, QStringList names)
{
	names.removeIf([isUsable, rule](const QString &name) { return !isUsable(name, rule); });
	return names;
}

} // namespace

// Its module file, its data folder and its id belong to no package: one that named them could take the module's
// service settings, or have its uninstall delete the module.
bool isThisModulesName(const QString &name)
{
	return name.left(name.lastIndexOf('.')).toUpper() == moduleFolders().name.toUpper();
}

bool isUsablePluginName(const QString &name, NameRule rule)
{
	const QString base = name.left(name.lastIndexOf('.'));
	return follows(rule, name) && !isAmong(shippedWithObs, base) && !isThisModulesName(name);
}

bool isUsableDataFolder(const QString &folder, NameRule rule)
{
	const QStringList parts = folder.split('/');
	const auto followsRule = [rule](const QString &part) { return follows(rule, part); };
	if (parts.size() < 2 || parts[0] != "data" || !std::ranges::all_of(parts, followsRule))
		return false;
	if (parts[1].toUpper() == "OBS-PLUGINS")
		return isUsablePluginName(parts.value(2), rule);
	return !isAmong(dataOfObs, parts[1]);
}

PluginManifest PluginManifest::fromJson(const QString &id, const QJsonObject &object, const QString &fallbackName)
{
	return {
		.id = id,
		.name = object["name"].toString(fallbackName),
		.dlls = textsOf(object["dlls"]),
		.dataFolders = textsOf(object["data_folders"]).replaceInStrings("\\", "/"),
	};
}

QJsonObject PluginManifest::toJson() const
{
	return {
		{"name", name},
		{"dlls", QJsonArray::fromStringList(dlls)},
		{"data_folders", QJsonArray::fromStringList(dataFolders)},
	};
}

QStringList PluginManifest::usableDlls() const
{
	return only(isUsablePluginName, rule, dlls);
}

QStringList PluginManifest::usableDataFolders() const
{
	return only(isUsableDataFolder, rule, dataFolders);
}

QString PluginManifest::thisModulesPart() const
{
	const auto isOfThisModule = [](const QString &path) {
		const QStringList parts = QString(path).replace('\\', '/').split('/');
		return parts.size() == 1 ? isThisModulesName(path)
					 : parts.size() >= 3 && parts[1].toUpper() == "OBS-PLUGINS" &&
						   parts[2].toUpper() == moduleFolders().name.toUpper();
	};
	for (const QStringList &names : {QStringList{id}, dlls, dataFolders}) {
		if (const auto found = std::ranges::find_if(names, isOfThisModule); found != names.end())
			return *found;
	}
	return {};
}

QStringList PluginManifest::ownDataFolders() const
{
	QStringList folders = usableDataFolders();
	if (isUsablePluginName(id, rule))
		folders.append("data/obs-plugins/" + id);
	const QString moduleSuffix = moduleFileName({});
	for (const QString &dll : usableDlls()) {
		if (!dll.endsWith(moduleSuffix, Qt::CaseInsensitive))
			continue;
		const QString folder = "data/obs-plugins/" + dll.chopped(moduleSuffix.size());
		if (isUsableDataFolder(folder, rule))
			folders.append(folder);
	}
	folders.removeDuplicates();
	return folders;
}

} // namespace quelvar
