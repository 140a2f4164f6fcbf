#include "common/settings-store.hpp"

#include "common/frontend.hpp"

namespace quelvar {
namespace {

constexpr const char *section = "Quelvar";

} // namespace

config_t *frontendConfig()
{
	const FrontendApi &api = frontend();
	if (api.get_user_config)
		return api.get_user_config();
	return api.get_global_config ? api.get_global_config() : nullptr;
}

SettingsStore::~SettingsStore()
{
	// The file holds all of OBS's own preferences too, so it is replaced in one step.
	if (changed)
		config_save_safe(config, "tmp", nullptr);
}

bool SettingsStore::getBool(const char *key) const
{
	return config && config_get_bool(config, section, key);
}

int SettingsStore::getInt(const char *key, int minimum, int maximum, int fallback) const
{
	if (!config)
		return fallback;
	const int64_t value = config_get_int(config, section, key);
	return value >= minimum && value <= maximum ? static_cast<int>(value) : fallback;
}

QString SettingsStore::getText(const char *key, const QString &whenMissing) const
{
	const char *value = config ? config_get_string(config, section, key) : nullptr;
	return value ? QString::fromUtf8(value) : whenMissing;
}

void SettingsStore::setBool(const char *key, bool value)
{
	if (beginWrite())
		config_set_bool(config, section, key, value);
}

void SettingsStore::setInt(const char *key, int value)
{
	if (beginWrite())
		config_set_int(config, section, key, value);
}

void SettingsStore::setText(const char *key, const QString &value)
{
	if (beginWrite())
		config_set_string(config, section, key, qUtf8Printable(value));
}

bool SettingsStore::beginWrite()
{
	changed = config != nullptr;
	return changed;
}

} // namespace quelvar
