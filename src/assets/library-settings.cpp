/*
 * Moves the library's settings between a LibrarySettings and five keys of the settings store.
 * Loading starts from the defaults in the struct and replaces them key by key, or stores them when
 * no key is set yet. An empty download folder is kept as such and is resolved only by
 * downloadRoot().
 */
#include "assets/library-settings.hpp"

#include "common/log.hpp"
#include "common/module-folders.hpp"
#include "common/settings-store.hpp"

#include <obs.h>

#include <algorithm>
#include <array>

namespace quelvar {
namespace {

constexpr const char *loopingKey = "MediaSource_Looping";
constexpr const char *volumeKey = "MediaSource_Volume";
constexpr const char *stretchKey = "MediaSource_StretchToScreen";
constexpr const char *monitoringKey = "MediaSource_MonitoringType";
constexpr const char *folderKey = "DownloadBaseDir";

// Loading and saving both ask this first. A store that is not there costs only a logged warning:
// loading then gives the defaults, and saving does nothing.
bool isAvailable(const SettingsStore &store)
{
	if (!store)
		assetLog.warning("无法获取全局配置");
	return bool(store);
}

} // namespace

QString LibrarySettings::downloadRoot() const
{
	return downloadBaseDir.isEmpty() ? defaultDownloadRoot() : downloadBaseDir;
}

LibrarySettings loadLibrarySettings()
{
	LibrarySettings settings;
	const SettingsStore store;
	if (!isAvailable(store))
		return settings;

	// On the first run storing the defaults loses nothing. After it, a value that cannot be read takes its own
	// default, and the others stand.
	const auto isUnset = [&store](const char *key) { return store.getText(key).isEmpty(); };
	// All five must be empty. With a stored volume and an empty folder, for instance, this is not
	// a first run, and the volume is kept.
	if (std::ranges::all_of(std::array{loopingKey, volumeKey, stretchKey, monitoringKey, folderKey}, isUnset)) {
		saveMediaSourceSettings(settings);
		assetLog.info("首次运行，使用默认配置");
		return settings;
	}

	MediaDefaults &media = settings.media;
	media.looping = store.getBool(loopingKey, media.looping);
	// The fallback is the value already in the struct, so 40 is written down in one place only.
	media.volume = store.getInt(volumeKey, 0, 100, media.volume);
	media.stretchToScreen = store.getBool(stretchKey, media.stretchToScreen);
	media.monitoringType = store.getInt(monitoringKey, OBS_MONITORING_TYPE_NONE,
					    OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT, media.monitoringType);
	settings.downloadBaseDir = store.getText(folderKey);
	return settings;
}

void saveMediaSourceSettings(const LibrarySettings &settings)
{
	SettingsStore store;
	if (!isAvailable(store))
		return;
	store.setBool(loopingKey, settings.media.looping);
	store.setInt(volumeKey, settings.media.volume);
	store.setBool(stretchKey, settings.media.stretchToScreen);
	store.setInt(monitoringKey, settings.media.monitoringType);
	store.setText(folderKey, settings.downloadBaseDir);
}

QString savedDownloadRoot()
{
	// Reads the folder key alone, so the media part stays at its defaults, and without the
	// first-run check nothing gets written.
	return LibrarySettings{{}, SettingsStore().getText(folderKey)}.downloadRoot();
}

} // namespace quelvar
