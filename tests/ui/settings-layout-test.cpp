/*
 * Walks the settings dialog tab by tab and checks by geometry that its controls get enough room.
 * One shared walk gathers the names of failing controls under each tab's title, and the tests
 * differ in the window's height and in which lists must be empty. The walk switches tabs and
 * scrolls the live dialog, so it needs a shown window and leaves the dialog changed.
 */
#include "ui/settings-dialog.hpp"

#include "support/obs-test.hpp"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QWindow>

namespace quelvar::test {
namespace {

bool isControl(const QWidget *widget)
{
	if (qobject_cast<const QComboBox *>(widget->parentWidget()))
		return false; // The box's own field.
	return widget->inherits("QAbstractButton") || qobject_cast<const QComboBox *>(widget) ||
	       qobject_cast<const QLabel *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
	       qobject_cast<const QAbstractItemView *>(widget);
}

QString nameOf(const QWidget *widget)
{
	const QString text = widget->property("text").toString();
	return QString("%1 \"%2\"").arg(widget->metaObject()->className(), text.isEmpty() ? widget->toolTip() : text);
}

bool isWhole(const QWidget *control)
{
	const QSize least = control->minimumSizeHint();
	// Wrapped text grows taller as it narrows, so the height needed is taken at the present width:
	// a label that wraps to three lines here must be three lines high.
	const int height = control->hasHeightForWidth() ? control->heightForWidth(control->width()) : least.height();
	return control->width() >= least.width() && control->height() >= height;
}

bool isInSight(const QWidget *control)
{
	// Ancestors clip the visible region, so a 100 by 20 button with its lowest 5 pixels scrolled
	// away yields 100 by 15 and fails.
	return control->visibleRegion().boundingRect() == control->rect();
}

struct TabProblems {
	QStringList squeezed, outOfSight, outOfReach;
};

// Looks at each control of each tab of the dialog as it is now, and again after scrolling to it.
std::map<std::string, TabProblems> problemsOf(QuelvarSettingsDialog &dialog)
{
	auto *tabs = dialog.findChild<QTabWidget *>();
	std::map<std::string, TabProblems> problems;
	for (int index = 0; index < tabs->count(); ++index) {
		tabs->setCurrentIndex(index);
		QWidget *tab = tabs->widget(index);
		static_cast<void>(waitUntil([tab] { return tab->isVisible(); }));
		TabProblems &found = problems[tabs->tabText(index).toStdString()];
		for (QWidget *control : tab->findChildren<QWidget *>()) {
			if (!control->isVisibleTo(tab) || !isControl(control))
				continue;
			if (!isWhole(control))
				found.squeezed.append(nameOf(control));
			// Must come before the scrolling below, though scrolling to earlier controls may
			// already have moved the view.
			if (!isInSight(control))
				found.outOfSight.append(nameOf(control));
			// Climbs up to and including the tab itself, so nested scroll areas are each moved,
			// innermost first.
			for (QWidget *above = control->parentWidget(); above != tab->parentWidget();
			     above = above->parentWidget()) {
				if (auto *area = qobject_cast<QScrollArea *>(above)) {
					const QPoint centre = control->mapTo(area->widget(), control->rect().center());
					// The margins reach past both edges: at width 100 the centre is 49 and the
					// margin 51, covering -2 to 100.
					area->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1,
							    control->height() / 2 + 1);
				}
			}
			QCoreApplication::processEvents();
			if (!isInSight(control))
				found.outOfReach.append(nameOf(control));
		}
	}
	return problems;
}

struct SettingsLayout : ObsTest {
	QuelvarSettingsDialog *dialog = new QuelvarSettingsDialog(mainWindow.get());

	void SetUp() override
	{
		ObsTest::SetUp();
		dialog->show();
		// The window handle exists only once the dialog is shown.
		ASSERT_TRUE(waitUntil([this] { return dialog->windowHandle()->isExposed(); }));
	}
};

TEST_F(SettingsLayout, WithRoomEveryControlIsWholeAndInSight)
{
	for (const auto &[tab, found] : problemsOf(*dialog)) {
		EXPECT_THAT(found.squeezed, testing::IsEmpty()) << tab;
		EXPECT_THAT(found.outOfSight, testing::IsEmpty()) << tab;
	}
}

// As on a short screen, where the window cannot grow as high as its tabs.
TEST_F(SettingsLayout, AtItsLowestEveryTabKeepsItsControlsWholeAndScrolls)
{
	dialog->resize(dialog->width(), dialog->minimumHeight());
	ASSERT_TRUE(waitUntil([this] { return dialog->height() == dialog->minimumHeight(); }));
	// Guards against an empty pass: if nothing started out of sight, the reach check proved
	// nothing about scrolling.
	bool scrolls = false;
	for (const auto &[tab, found] : problemsOf(*dialog)) {
		EXPECT_THAT(found.squeezed, testing::IsEmpty()) << tab;
		EXPECT_THAT(found.outOfReach, testing::IsEmpty()) << tab;
		scrolls = scrolls || !found.outOfSight.isEmpty();
	}
	EXPECT_TRUE(scrolls) << "the window was to be too small for some tab";
}

} // namespace
} // namespace quelvar::test
