#include "assets/library-test.hpp"

#include <QJsonDocument>
#include <QLabel>

namespace quelvar::test {
namespace {

const QLabel *statusLabelOf(const QWidget &window)
{
	return window.findChild<QLabel *>("statusLabel");
}

} // namespace

// Lets ffmpeg write into a temporary folder and returns the bytes, so nothing is left on disk. At
// 10 frames a second the default of 0.1 seconds gives a single frame; "-g 1" makes each frame of a
// longer clip a key frame.
QByteArray makeMedia(const QString &suffix, const QString &size, double seconds)
{
	const TestFolder folder;
	const QString colour = QString("color=red:size=%1:rate=10:duration=%2").arg(size).arg(seconds);
	EXPECT_EQ(QProcess::execute("ffmpeg",
				    {"-v", "error", "-f", "lavfi", "-i", colour, "-g", "1", folder / ("a." + suffix)}),
		  0);
	return contentsOf(folder / ("a." + suffix));
}

LibraryTest::LibraryTest()
{
	saveMediaSourceSettings({.media = {}, .downloadBaseDir = downloads});
}

// May be called again to start over: the earlier window is deleted first, and deleting a null
// pointer does nothing. A window that is closed deletes itself, which sets the QPointer to null.
void LibraryTest::open()
{
	delete window;
	window = new AssetLibraryDialog(mainWindow.get());
	window->setAttribute(Qt::WA_DeleteOnClose);
	window->show();
	ASSERT_TRUE(waitForPage());
}

bool LibraryTest::waitForPage() const
{
	// An empty label means that loading has not begun. A message of failure ends the wait as well.
	return waitUntil([this] { return !status().isEmpty() && status() != "正在加载素材..."; });
}

void LibraryTest::serveItems(const QJsonArray &items, QJsonObject page) const
{
	// These three fields replace any of the same name that the caller put into page.
	page.insert("success", true);
	page.insert("totalItems", items.size());
	page.insert("items", items);
	server.override("?page=", {{"body", QString(QJsonDocument(page).toJson())}});
}

AssetItem LibraryTest::serveAsset(const QString &name, const QString &type, const QByteArray &contents) const
{
	AssetItem asset;
	asset.name = name;
	asset.key = "key/" + name;
	asset.type = type;
	asset.url = server.serve("/served/" + name, contents);
	return asset;
}

QList<AssetCardWidget *> LibraryTest::cards() const
{
	return window->findChildren<AssetCardWidget *>();
}

QStringList LibraryTest::cardNames() const
{
	QStringList names;
	for (const AssetCardWidget *card : cards())
		names.append(card->asset().name);
	return names;
}

QDialog *LibraryTest::childWindow(const QString &title) const
{
	for (QDialog *child : window->findChildren<QDialog *>()) {
		if (child->windowTitle() == title)
			return child;
	}
	return nullptr;
}

QString LibraryTest::status() const
{
	return statusLabelOf(*window)->text();
}

bool LibraryTest::statusIsError() const
{
	return statusLabelOf(*window)->property("themeID") == "error";
}

bool LibraryTest::waitForStatus(const QString &textContains) const
{
	return waitUntil([&] { return status().contains(textContains); });
}

} // namespace quelvar::test
