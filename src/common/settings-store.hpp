#pragma once

#include <util/config-file.h>

#include <QString>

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

	bool getBool(const char *key) const;
	// A value outside the range reads as the fallback. A missing one reads as 0.
	int getInt(const char *key, int minimum, int maximum, int fallback) const;
	QString getText(const char *key, const QString &whenMissing = {}) const;

	void setBool(const char *key, bool value);
	void setInt(const char *key, int value);
	void setText(const char *key, const QString &value);

private:
	bool beginWrite();

	config_t *config = frontendConfig();
	bool changed = false;
};

} // namespace quelvar
