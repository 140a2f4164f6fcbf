#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

// The file work that config packs and plug-in packages share.
namespace quelvar {

inline constexpr std::chrono::seconds unpackTimeLimit(60);

// The ZIP's path with this ending in place of its suffix.
QString folderBeside(const QString &zip, const QString &ending);

// What a series of copies has changed, so that a failure can take it back: the files and folders that they added,
// and a copy of each file that they replaced.
class FileChanges {
public:
	FileChanges() = default;
	FileChanges(const FileChanges &) = delete;
	FileChanges &operator=(const FileChanges &) = delete;

	[[nodiscard]] bool makeFolder(const QString &folder);
	[[nodiscard]] bool copyFile(const QString &from, const QString &to);

	// Removes what was added and puts back what was replaced, the latest first. Gives what stays changed.
	[[nodiscard]] QStringList undo();

private:
	struct Change {
		QString path;
		QString saved; // Empty for what was added.
	};

	QTemporaryDir copies; // Of the replaced files.
	QList<Change> changes;
};

// Copies all but what is hidden, each file whole or not at all, and stops at the first failure. A file that is
// already the same is not touched: OBS may have it open.
[[nodiscard]] bool mergeFolder(const QString &from, const QString &into, FileChanges *changes = nullptr);

// Renames the folder. Where that cannot be done, as to another drive or onto a folder in use, it is merged.
[[nodiscard]] bool moveFolder(const QString &from, const QString &to);

} // namespace quelvar
