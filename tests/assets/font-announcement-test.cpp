#include "platform/font-store.hpp"
#include "support/font-builder.hpp"
#include "support/temp-folder.hpp"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>

#include <atomic>
#include <thread>

namespace quelvar::test {
namespace {

// An installed font is announced from a worker. Meanwhile Qt, on the GUI thread, re-adds its application fonts to the
// system's font configuration every time its font database has been invalidated, as the library does by asking Qt
// for the family of a downloaded font.
TEST(FontAnnouncement, QtGoesOnDrawingWhileAWorkerAnnouncesAFont)
{
	const TempFolder folder;
	const QString font = QString::fromStdString(folder.write("a.ttf", workingFont({{u"Announced"}})).string());
	const int kept = QFontDatabase::addApplicationFont(font);
	ASSERT_GE(kept, 0);

	std::atomic<bool> announcing = true;
	std::thread worker([&announcing] {
		for (int announcement = 0; announcement < 100; ++announcement)
			platform::announceFontChange();
		announcing = false;
	});
	int draws = 0;
	for (; announcing; ++draws) {
		QFontDatabase::removeApplicationFont(QFontDatabase::addApplicationFont(font));
		EXPECT_GT(QFontMetrics(QFont("Announced")).horizontalAdvance("A"), 0);
	}
	worker.join();
	QFontDatabase::removeApplicationFont(kept);
	EXPECT_GT(draws, 0);
}

} // namespace
} // namespace quelvar::test
