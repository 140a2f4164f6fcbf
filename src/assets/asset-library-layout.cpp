#include "assets/asset-library-dialog.hpp"
#include "assets/widgets.hpp"
#include "assets/wrapping-layout.hpp"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

namespace quelvar {
namespace {

struct Category {
	const char *text;
	const char *value;
};

constexpr Category categories[] = {
	{"热门", "hot"},    {"视频", "video"},  {"图片", "image"},  {"礼物", "gift"},    {"字体", "font"},
	{"配置", "config"}, {"插件", "plugin"}, {"滤镜", "filter"}, {"工具", "special"},
};

QPushButton *makeCategoryButton(const Category &category)
{
	auto *button = new QPushButton(category.text);
	button->setCheckable(true);
	button->setProperty("categoryValue", QString(category.value));
	button->setStyleSheet("QPushButton { border: 1px solid palette(mid); border-radius: 4px; padding: 4px 12px; }"
			      "QPushButton:checked { background: palette(highlight); color: palette(highlighted-text); "
			      "border-color: palette(highlight); }"
			      "QPushButton:hover:!checked { background: palette(midlight); }");
	return button;
}

QProgressBar *makeProgressBar()
{
	auto *bar = new QProgressBar;
	bar->hide();
	bar->setFixedHeight(6);
	bar->setTextVisible(false);
	bar->setStyleSheet("QProgressBar { border: none; border-radius: 3px; }"
			   "QProgressBar::chunk { border-radius: 3px; }");
	return bar;
}

// What the window manager adds around a window, as seen on the main window. A window that has only just been
// shown, such as the settings dialog, may not have its frame yet.
QMargins frameOf(const QWidget *widget)
{
	const QWidget *window = widget->window();
	while (window->parentWidget())
		window = window->parentWidget()->window();
	const QRect frame = window->frameGeometry(), inner = window->geometry();
	return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
		frame.bottom() - inner.bottom()};
}

// A part of the top row, whose widgets keep together at its right end.
QHBoxLayout *stripRow(QWidget *strip)
{
	auto *row = new QHBoxLayout(strip);
	row->setContentsMargins(0, 0, 0, 0);
	row->setSpacing(10);
	row->addStretch();
	return row;
}

} // namespace

// The window and its title bar open inside the screen's free area, however small, but the window never becomes
// narrower or lower than its controls, which would then cover one another. The cards scroll, and the top row
// keeps to one line where the screen is wide enough for it.
void AssetLibraryDialog::fitOnScreen(const QWidget *parent)
{
	const QScreen *screen = parent ? parent->screen() : nullptr;
	const QMargins frame = parent ? frameOf(parent) : QMargins();
	const QRect area = screen ? screen->availableGeometry() : QRect();
	const QSize room = screen ? area.marginsRemoved(frame).size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
	setMinimumSize(QSize(900, 850).boundedTo(room).expandedTo(layout()->minimumSize()));
	resize(minimumSize().expandedTo(layout()->sizeHint().boundedTo(room)));
	if (!screen)
		return;

	const QSize framed = size().grownBy(frame);
	move(area.left() + std::max(0, (area.width() - framed.width()) / 2),
	     area.top() + std::max(0, (area.height() - framed.height()) / 2));
}

void AssetLibraryDialog::setupUi()
{
	statusLabel = plainLabel({}, "font-size: 12px;");
	statusLabel->setObjectName("statusLabel");
	// However long a name the server sends, the window keeps its width.
	statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
	progressBar = makeProgressBar();

	auto *layout = new QVBoxLayout(this);
	layout->setContentsMargins(16, 12, 16, 12);
	layout->setSpacing(10);
	layout->addLayout(makeTopRow());
	layout->addWidget(makeGrid(), 1);
	layout->addWidget(statusLabel);
	layout->addWidget(progressBar);
	layout->addLayout(makePagingRow());

	// Or Enter in the search field would press the first of them.
	for (QPushButton *button : findChildren<QPushButton *>())
		button->setAutoDefault(false);

	setStyleSheet("QPushButton {  padding: 6px 14px;  border-radius: 6px;  font-size: 12px;}"
		      "QComboBox {  padding: 5px 10px;  border-radius: 6px;  font-size: 12px;}"
		      "QLineEdit {  padding: 6px 12px;  border-radius: 8px;  font-size: 13px;}");
}

// On a narrow screen the categories and the tools each go on a line of their own, at its right end.
QLayout *AssetLibraryDialog::makeTopRow()
{
	auto *categoryStrip = new QWidget;
	auto *categoryRow = stripRow(categoryStrip);
	categoryGroup = new QButtonGroup(this);
	for (int id = 0; id < std::ssize(categories); ++id) {
		QPushButton *button = makeCategoryButton(categories[id]);
		button->setChecked(id == 0);
		categoryGroup->addButton(button, id);
		categoryRow->addWidget(button);
	}
	connect(categoryGroup, &QButtonGroup::idClicked, this, &AssetLibraryDialog::onCategoryButtonClicked);

	searchEdit = new QLineEdit;
	searchEdit->setPlaceholderText("搜索素材...");
	searchEdit->setFixedWidth(200);
	connect(searchEdit, &QLineEdit::textChanged, this, &AssetLibraryDialog::onSearchTextChanged);
	refreshButton = pushButton("刷新", this, &AssetLibraryDialog::onRefresh);
	auto *toolStrip = new QWidget;
	auto *toolRow = stripRow(toolStrip);
	toolRow->addWidget(searchEdit);
	toolRow->addWidget(refreshButton);
	toolRow->addWidget(pushButton("设置", this, &AssetLibraryDialog::onMediaSourceSettingsClicked));

	auto *row = new WrappingLayout(10);
	row->addWidget(plainLabel("素材库", "font-size: 18px; font-weight: bold;"));
	row->addWidget(categoryStrip);
	row->addWidget(toolStrip);
	return row;
}

QWidget *AssetLibraryDialog::makeGrid()
{
	gridContainer = new QWidget;
	gridLayout = new QGridLayout(gridContainer);
	gridLayout->setSpacing(10);
	gridLayout->setContentsMargins(4, 4, 4, 4);

	auto *scrollArea = new QScrollArea;
	scrollArea->setWidgetResizable(true);
	scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	scrollArea->setStyleSheet("QScrollArea { border: none; }");
	scrollArea->setWidget(gridContainer);
	return scrollArea;
}

QLayout *AssetLibraryDialog::makePagingRow()
{
	previousButton = pushButton("上一页", this, &AssetLibraryDialog::onPrevPage);
	pageLabel = plainLabel({}, "font-size: 13px;");
	nextButton = pushButton("下一页", this, &AssetLibraryDialog::onNextPage);
	updatePageLabel();

	auto *row = new QHBoxLayout;
	row->setSpacing(10);
	row->addStretch();
	row->addWidget(previousButton);
	row->addWidget(pageLabel);
	row->addWidget(nextButton);
	row->addStretch();
	return row;
}

} // namespace quelvar
