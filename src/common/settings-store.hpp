#pragma once

#include <util/config-file.h>

#include <QString>

#include <optional>

namespace quelvar {

// OBS's user configuration, or its global one before OBS 31. Null when there is none.
config_t *frontendConfig();

// The module's section of that configuration, for one batch of reads and writes. A batch that wrote anything
// is saved when it ends. Without a configuration, reads give the defaults and writes do nothing.
class SettingsStore {
public:
	SettingsStore() = default;
	SettingsStore(const SettingsStore &) = delete;
	SettingsStore &operator=(const SettingsStore &) = delete;
	~SettingsStore();

	explicit operator bool() const { return config != nullptr; }

	// A value that is missing, or is not "true", "false" or a whole number, reads as the fallback.
	bool getBool(const char *key, bool fallback = false) const;
	// A value that is missing, is not a whole number or is outside the range reads as the fallback.
	int getInt(const char *key, int minimum, int maximum, int fallback) const;
	QString getText(const char *key, const QString &whenMissing = {}) const;

	void setBool(const char *key, bool value);
	void setInt(const char *key, int value);
	void setText(const char *key, const QString &value);

private:
	std::optional<qlonglong> getNumber(const char *key) const;
	bool beginWrite();

	config_t *config = frontendConfig();
	bool changed = false;
};

} // namespace quelvar
