#pragma once

#include <QStringList>

#include <optional>

namespace quelvar {

// The first "<base>-<today>-<counter><suffix>" that is free in the folder, counting from 0. For a folder's name only
// folders are in the way. Letter case is ignored on every system, because backups travel to Windows.
QString generateUniqueName(const QString &base, const QString &dir, bool isFile, const QString &suffix = {});

// Tells a folder that is empty from one that is missing or may not be read, which QDir does not.
bool canListFolder(const QString &dir);

// What of a backup's folder a restore may read: only what really lies in it. No entry on the way to a path, the
// folder itself included, may be a link, or the path would lead to whatever the link points at: a backup from
// someone else could show their viewers the user's private files, or have OBS's own files rewritten.
class BackupTree {
public:
	explicit BackupTree(const QString &folder);

	const QString &folder() const { return root; }

	// Whether the path lies inside the folder with no link on its way. What does not exist is no link. Each link
	// met is logged and listed once.
	bool holds(const QString &path) const;
	const QStringList &linksMet() const { return links; }

private:
	QString root; // Absolute and clean.
	mutable QStringList links;
};

// Copies all but hidden and system entries, and leaves alone the files that the target already has. It goes on
// after a failure and returns false; each failure is logged, and its path added to the list when there is one.
// Given the backup that the source lies in, it copies only what that backup holds, and follows no link.
[[nodiscard]] bool copyDirectoryRecursively(const QString &src, const QString &dst, QStringList *failures = nullptr,
					    const BackupTree *within = nullptr);

// Each logs a failure by the file's name.
std::optional<QByteArray> readFileOrLog(const QString &path);
[[nodiscard]] bool copyFileOrLog(const QString &from, const QString &to);
[[nodiscard]] bool writeFileOrLog(const QString &path, const QByteArray &contents);

} // namespace quelvar
