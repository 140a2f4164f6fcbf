#pragma once

#include <QStringList>

#include <optional>

namespace quelvar {

// The first "<base>-<today>-<counter><suffix>" that is free in the folder, counting from 0. For a folder's name only
// folders are in the way. Letter case is ignored on every system, because backups travel to Windows.
QString generateUniqueName(const QString &base, const QString &dir, bool isFile, const QString &suffix = {});

// Tells a folder that is empty from one that is missing or may not be read, which QDir does not.
bool canListFolder(const QString &dir);

// Copies all but hidden and system entries, and leaves alone the files that the target already has. It goes on
// after a failure and returns false; each failure is logged, and its path added to the list when there is one.
// Given a list for them, it follows no link but logs it and adds it there.
[[nodiscard]] bool copyDirectoryRecursively(const QString &src, const QString &dst, QStringList *failures = nullptr,
					    QStringList *skippedLinks = nullptr);

// Logs a link as skipped and adds it to the list, for a run that must not follow it.
bool skipIfLink(const QString &path, QStringList &skippedLinks);

// Each logs a failure by the file's name.
std::optional<QByteArray> readFileOrLog(const QString &path);
[[nodiscard]] bool copyFileOrLog(const QString &from, const QString &to);
[[nodiscard]] bool writeFileOrLog(const QString &path, const QByteArray &contents);

} // namespace quelvar
