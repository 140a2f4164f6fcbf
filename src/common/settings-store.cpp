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

// Not OBS's own reading, which takes text that is no number for 0.
std::optional<qlonglong> SettingsStore::getNumber(const char *key) const
{
	bool isNumber = false;
	const qlonglong value = getText(key).trimmed().toLongLong(&isNumber);
	return isNumber ? std::optional(value) : std::nullopt;
}

bool SettingsStore::getBool(const char *key, bool fallback) const
{
	const QString text = getText(key).trimmed();
	if (text.compare("true", Qt::CaseInsensitive) == 0)
		return true;
	if (text.compare("false", Qt::CaseInsensitive) == 0)
		return false;
	const std::optional<qlonglong> number = getNumber(key);
	return number ? *number != 0 : fallback;
}

int SettingsStore::getInt(const char *key, int minimum, int maximum, int fallback) const
{
	const std::optional<qlonglong> value = getNumber(key);
	return value && *value >= minimum && *value <= maximum ? static_cast<int>(*value) : fallback;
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
