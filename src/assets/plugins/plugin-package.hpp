#pragma once

#include "assets/import/outcome.hpp"
#include "assets/plugins/obs-folders.hpp"
#include "assets/plugins/plugin-manifest.hpp"

namespace quelvar {

class FileChanges;

// A plug-in's ZIP, unpacked beside itself for as long as this lives.
class PluginPackage {
public:
	explicit PluginPackage(const QString &zip);
	PluginPackage(const PluginPackage &) = delete;
	PluginPackage &operator=(const PluginPackage &) = delete;
	~PluginPackage() { removeFiles(); }

	// Unpacks and checks it. The other members are for a package that has passed, whose manifest then names only
	// the modules and data folders that it holds.
	Outcome open(const ObsFolders &obs, const QString &fallbackName);

	const PluginManifest &manifest() const { return plugin; }
	const QString &extractionFolder() const { return extraction; }

	// Refuses to replace a module in OBS's folder for plug-ins, or to fill a data folder, that is not among those
	// of the plug-in's record.
	Outcome checkTargets(const ObsFolders &obs, const PluginManifest &own) const;

	// For a plug-in that OBS has not loaded, whose files can therefore be written while it runs. It replaces no
	// file in OBS's folder for plug-ins, and a failure takes back what it changed.
	Outcome copyInto(const ObsFolders &obs) const;

	// Those of the plug-in's own data folders that the folder holds, relative to it.
	QStringList dataFoldersIn(const QString &folder) const;

	// Moves the contents to that folder, in place of what it holds.
	[[nodiscard]] bool stageIn(const QString &folder) const;

	void removeFiles() const;

private:
	Outcome checkZip(const ObsFolders &obs) const;
	Outcome unpack();
	Outcome readManifest(const QString &fallbackName);
	Outcome findDlls();
	Outcome checkData() const;
	Outcome copyFiles(const ObsFolders &obs, FileChanges &changes) const;

	QString zip;
	QString extraction;
	QString root; // Where plugin.json is.
	PluginManifest plugin;
	QStringList presentDlls;
};

} // namespace quelvar
