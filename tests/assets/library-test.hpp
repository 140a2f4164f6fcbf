#pragma once

#include "assets/asset-library-dialog.hpp"
#include "support/dialog-script.hpp"
#include "support/obs-test.hpp"
#include "support/stand-in.hpp"

#include <QJsonArray>

namespace quelvar::test {

// Of one colour, in the format that the suffix names.
QByteArray makeMedia(const QString &suffix, const QString &size, double seconds = 0.1);

// The library's window over a running libobs and the stand-in. It downloads into `downloads`.
class LibraryTest : public ObsTest {
protected:
	LibraryTest();

	// Opens the window, and waits until its first page has loaded or failed to.
	void open();
	[[nodiscard]] bool waitForPage() const;

	// From now on every page of the catalogue holds these items, and the other fields, if any.
	void serveItems(const QJsonArray &items, QJsonObject page = {}) const;
	// An asset whose file the stand-in serves.
	AssetItem serveAsset(const QString &name, const QString &type, const QByteArray &contents) const;

	QList<AssetCardWidget *> cards() const;
	QStringList cardNames() const;

	// Null when the library has no such window.
	QDialog *childWindow(const QString &title) const;

	QString status() const;
	bool statusIsError() const;
	[[nodiscard]] bool waitForStatus(const QString &textContains) const;

	StandIn server;
	DialogScript dialogs;
	const QString downloads = folder / "下载";
	QPointer<AssetLibraryDialog> window;
};

} // namespace quelvar::test
