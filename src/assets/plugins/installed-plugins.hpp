#pragma once

#include "assets/plugins/obs-folders.hpp"
#include "assets/plugins/plugin-manifest.hpp"

#include <optional>

namespace quelvar {

// The record of which plug-ins are installed in an OBS, kept in the settings. Every change is saved at once.
class InstalledPlugins {
public:
	explicit InstalledPlugins(ObsFolders obs = {}) : obs(std::move(obs)) {}

	const ObsFolders &folders() const { return obs; }

	// Reads the record, and drops from it the plug-ins whose files are gone.
	void load();

	// Brings the record up to date on the way: a plug-in may have been added or deleted by hand.
	bool isPluginInstalled(const QString &pluginId);

	std::optional<PluginManifest> find(const QString &pluginId, const QString &fallbackName) const;

	// The id of the installed plug-in that an asset without one seems to be, or empty text. Changes nothing.
	QString guessPluginId(const QString &assetName, const QString &baseName) const;

	// While the stored record cannot be read, nothing of it is known and nothing is stored: changes stay in memory.
	bool isDamaged() const { return !damaged.isEmpty(); }
	const QString &damagedText() const { return damaged; }
	// Keeps a copy of the damaged record under another key, and starts an empty one.
	void setDamagedRecordAside();

	void recordPluginInstall(const PluginManifest &plugin, const QString &serverAssetName = {});
	void clearPluginRecord(const QString &pluginId);

private:
	PluginManifest recordOf(const QString &pluginId) const;
	bool hasAnyDll(const PluginManifest &plugin) const;
	bool hasAnyFile(const PluginManifest &plugin) const;
	bool migrateOldManifest(const QString &pluginId);
	bool adoptFromPluginFolder(const QString &pluginId);
	void saveInstalledPlugins() const;

	ObsFolders obs;
	QJsonObject records; // By plug-in id.
	QString damaged;     // What is stored, when it cannot be read.
};

} // namespace quelvar
