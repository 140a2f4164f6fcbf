#pragma once

#include <QHash>
#include <QStringList>

namespace quelvar {

// Goes by the file's suffix.
bool isFontFile(const QString &path);

QStringList installedFontFolders();

// The family names of the fonts in the folders, each file read once, when a search first comes to it.
class InstalledFonts {
public:
	explicit InstalledFonts(QStringList folders = installedFontFolders()) : folders(std::move(folders)) {}

	// The first font file that has the face among its family names, whatever the letter case. Empty when there is
	// none.
	QString find(const QString &face);

private:
	QString findInFolder(const QString &face, const QString &folder);

	QStringList folders;
	QHash<QString, QStringList> filesIn;    // By folder: its font files, in the order listed.
	QHash<QString, QStringList> familiesOf; // By file.
	QHash<QString, QString> found;          // By face, case-folded.
};

QString findFontFile(const QString &face, const QStringList &folders = installedFontFolders());

} // namespace quelvar
