/*
 * Reads and writes one on/off value in the module's settings.ini, opening the file anew for each
 * call so that no state is kept in memory.
 */
#include "assets/text/text-switch.hpp"

#include "common/module-folders.hpp"

#include <util/util.hpp>

#include <QDir>

namespace quelvar {
namespace {

constexpr const char *section = "Quelvar";
constexpr const char *key = "StreamingTextSourceEnabled";

bool openSettings(ConfigFile &settings)
{
	// OBS names the module's folder but does not create it.
	const QString &folder = moduleFolders().config;
	if (folder.isEmpty() || !QDir().mkpath(folder) ||
	    settings.Open(qUtf8Printable(folder + "/settings.ini"), CONFIG_OPEN_ALWAYS) != CONFIG_SUCCESS)
		return false;
	// Makes a missing entry read as enabled. A default is not written to the file.
	config_set_default_bool(settings, section, key, true);
	return true;
}

} // namespace

bool isStreamingTextSourceEnabled()
{
	ConfigFile settings;
	return !openSettings(settings) || config_get_bool(settings, section, key);
}

bool setStreamingTextSourceEnabled(bool enabled)
{
	ConfigFile settings;
	if (!openSettings(settings))
		return false;
	config_set_bool(settings, section, key, enabled);
	// Writes a temporary file first and keeps the previous one as a backup.
	return settings.SaveSafe("tmp", "bak") == CONFIG_SUCCESS;
}

} // namespace quelvar
