/*
 * Builds the dialog's controls and keeps them in members, but connects no signal. setupUi makes
 * two tabs, each tab method stacks the groups made by its group methods, and a TabPage around each
 * tab lets it scroll. Controls are created without a parent and get one when their layout is
 * attached to a group, a page or the dialog, so Qt deletes them with the window. The control
 * pointers are null until setupUi has run, so it must come before anything that uses them.
 */
#include "assets/widgets.hpp"
#include "ui/settings-dialog.hpp"
#include "ui/tip.hpp"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace quelvar {
namespace {

// Marks a place in a makeRow list that takes up the spare width, so {stretch, okButton} puts the
// button at the right. A control that has not been created yet is null too and would silently
// become a stretch, so create the controls before their row.
constexpr QWidget *stretch = nullptr;

// The row has no parent yet. The caller must pass it to addLayout, which also gives the row's
// widgets their parent.
QHBoxLayout *makeRow(std::initializer_list<QWidget *> widgets)
{
	auto *row = new QHBoxLayout;
	for (QWidget *widget : widgets) {
		if (widget == stretch)
			row->addStretch();
		else
			row->addWidget(widget);
	}
	return row;
}

// A tab that asks for room for all of its controls, and scrolls where the screen is too short for them. Left
// to itself a scroll area asks for a few dozen lines at most, whatever it holds.
class TabPage : public QScrollArea {
public:
	// setWidget takes ownership of the page. Being resizable, the page grows with the tab, which
	// gives the stretch at its end some height to fill; otherwise it would stay at its size hint.
	explicit TabPage(QWidget *page)
	{
		setFrameShape(QFrame::NoFrame);
		setWidgetResizable(true);
		setWidget(page);
	}

	// With room for the scroll bar, so that a short screen does not also need one across.
	QSize sizeHint() const override
	{
		// For example, a page that asks for 600 x 700 and a bar 17 wide give 617 x 700.
		return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0);
	}
};

// These labels come to show the names of files, windows and monitors.
QLabel *makeSmallLabel(const QString &text = {}, const QString &color = {})
{
	return plainLabel(text, smallPrint(color));
}

} // namespace

void QuelvarSettingsDialog::setupUi()
{
	tabWidget = new QTabWidget;
	tabWidget->addTab(makeAudioTab(), "音频输出设置");
	tabWidget->addTab(makeMoreTab(), "更多功能");
	okButton = new QPushButton("确定");
	cancelButton = new QPushButton("取消");

	auto *column = new QVBoxLayout(this);
	column->addWidget(tabWidget);
	column->addLayout(makeRow({stretch, okButton, cancelButton}));
	// Otherwise Enter presses whichever button comes first.
	okButton->setDefault(true);
}

QWidget *QuelvarSettingsDialog::makeAudioTab()
{
	auto *output = new QHBoxLayout;
	// The factors 0 and 1 give all extra width to the device group. AlignTop lets each box keep
	// its own height instead of stretching the shorter one to match the other.
	output->addWidget(makeTrackGroup(), 0, Qt::AlignTop);
	output->addWidget(makeDeviceGroup(), 1, Qt::AlignTop);
	// The hint starts empty. Word wrap lets a long one take more lines instead of widening the
	// tab.
	cableHintLabel = makeSmallLabel();
	cableHintLabel->setWordWrap(true);

	auto *page = new QWidget;
	auto *column = new QVBoxLayout(page);
	column->addLayout(output);
	column->addWidget(makeStartOptionsGroup());
	column->addWidget(makeExtrasGroup());
	column->addWidget(cableHintLabel);
	// Takes the spare height, so that the groups stay together at the top of a tall tab.
	column->addStretch();
	return new TabPage(page);
}

QWidget *QuelvarSettingsDialog::makeTrackGroup()
{
	trackCombo = new QComboBox;
	// Tracks count from 0 in the index and the data but from 1 on screen, so item 0 reads 轨道 1.
	// loadSettings relies on this order when it uses the saved track as an index.
	for (int track = 0; track < OutputChoice::trackCount; ++track)
		trackCombo->addItem(QString("轨道 %1").arg(track + 1), track);

	auto *group = new QGroupBox("选择混音轨道");
	auto *column = new QVBoxLayout(group);
	column->addWidget(new QLabel("选择要输出的混音轨道："));
	column->addWidget(trackCombo);
	return group;
}

QWidget *QuelvarSettingsDialog::makeDeviceGroup()
{
	deviceCombo = new QComboBox;
	deviceCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
	// The box asks for room for 12 characters and an icon, however long the device names are, and
	// its Expanding policy then takes what width is left. Sized to its contents, one long name
	// would widen the whole window.
	deviceCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
	deviceCombo->setMinimumContentsLength(12);

	downloadDriverButton = new QPushButton("下载驱动");
	downloadDriverButton->setToolTip("下载并安装 VB-Cable 虚拟声卡驱动");
	downloadDriverButton->setCursor(Qt::PointingHandCursor);
	// An explicitly hidden widget stays hidden when its window is shown, and takes no room in the
	// layout.
	downloadDriverButton->hide();

	auto *group = new QGroupBox("选择输出设备");
	auto *column = new QVBoxLayout(group);
	column->addWidget(new QLabel("选择音频输出设备："));
	column->addWidget(deviceCombo);
	column->addLayout(makeRow({downloadDriverButton, stretch}));
	return group;
}

QWidget *QuelvarSettingsDialog::makeStartOptionsGroup()
{
	rememberStateCheck = new QCheckBox("记忆启动状态（下次打开 OBS 时自动启动音频输出）");
	autoCompanionCheck = new QCheckBox("自动打开直播伴侣（下次打开 OBS 时自动启动直播伴侣）");
	autoVirtualCamCheck = new QCheckBox("自动启动虚拟摄像机（下次打开 OBS 时自动启动虚拟摄像机）");

	auto *group = new QGroupBox("启动选项");
	auto *column = new QVBoxLayout(group);
	for (QCheckBox *option : {rememberStateCheck, autoCompanionCheck, autoVirtualCamCheck})
		column->addWidget(option);
	return group;
}

QWidget *QuelvarSettingsDialog::makeExtrasGroup()
{
	lyricCheck = new QCheckBox("启用桌面歌词");
	lyricStatusLabel = makeSmallLabel("未启用", idleColor);
	addLyricButton = new QPushButton("添加桌面歌词");
	// Needs addLyricButton to exist. It sets the disabled state together with the tool tip that
	// tells the user how to get the button enabled.
	allowAddingLyrics(false);
	lyricTipLabel = makeSmallLabel();

	// Editable only so that the closed box can show a shorter text than its list.
	monitorCombo = new QComboBox;
	monitorCombo->setEditable(true);
	// With NoInsert and a read-only line edit the user can pick a monitor but not type one, so the
	// items stay in step with the screens.
	monitorCombo->setInsertPolicy(QComboBox::NoInsert);
	monitorCombo->lineEdit()->setReadOnly(true);
	monitorCombo->lineEdit()->setFrame(false);
	monitorCombo->setToolTip("选择要全屏投影的显示器");
	projectButton = new QPushButton("全屏投影至设备");
	projectButton->setToolTip("将 OBS 预览画面全屏投影到选中的显示器（同 OBS 视图菜单的“全屏投影（预览）”）");
	projTipLabel = makeSmallLabel();
	// Without a minimum of its own the label could not be narrower than its text, and a long
	// monitor name would widen the window.
	projTipLabel->setMinimumWidth(10);
	// makeRow sets no stretch factors, so the tip is added separately with a factor of 1 and takes
	// the rest of the row.
	QHBoxLayout *projectRow = makeRow({projectButton});
	projectRow->addWidget(projTipLabel, 1);

	auto *group = new QGroupBox("附加功能");
	auto *column = new QVBoxLayout(group);
	column->addLayout(makeRow({lyricCheck, lyricStatusLabel, stretch}));
	column->addLayout(makeRow({addLyricButton, lyricTipLabel, stretch}));
	column->addLayout(makeRow({monitorCombo, stretch}));
	column->addLayout(projectRow);
	return group;
}

QWidget *QuelvarSettingsDialog::makeMoreTab()
{
	auto *page = new QWidget;
	auto *column = new QVBoxLayout(page);
	column->addWidget(makeBackupGroup());
	column->addStretch();
	return new TabPage(page);
}

QWidget *QuelvarSettingsDialog::makeBackupGroup()
{
	profileCombo = new QComboBox;
	profileCombo->setMinimumWidth(120);
	sceneCombo = new QComboBox;
	sceneCombo->setMinimumWidth(120);
	// The user cannot type here. loadSettings later puts in the saved folder, or this default
	// again when none is saved.
	backupDirEdit = new QLineEdit(defaultBackupDir());
	backupDirEdit->setReadOnly(true);
	backupDirEdit->setPlaceholderText("默认: %APPDATA%/obs-studio/备份目录");
	browseBackupDirButton = new QPushButton("浏览");
	backupList = new QListWidget;
	backupList->setSelectionMode(QAbstractItemView::SingleSelection);
	// The list stays between 100 and 150 pixels high and scrolls beyond that, so that many backups
	// do not push the buttons below it away.
	backupList->setMinimumHeight(100);
	backupList->setMaximumHeight(150);
	deleteBackupButton = new QPushButton("删除");
	backupButton = new QPushButton("本地备份");
	restoreButton = new QPushButton("本地恢复");
	debugButton = new QPushButton("一键调试");
	uploadButton = new QPushButton("上传备份");
	cloudRestoreButton = new QPushButton("云端恢复");
	assetLibraryButton = new QPushButton("打开素材库");
	progressBar = new QProgressBar;
	progressBar->setValue(0);
	progressBar->setMaximumHeight(18);
	progressBar->hide();
	statusLabel = makeSmallLabel("就绪", "#666");
	// A server's long error text must not push the buttons out of sight.
	statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

	auto *group = new QGroupBox("备份恢复与调试");
	auto *column = new QVBoxLayout(group);
	column->addLayout(makeRow({new QLabel("配置:"), profileCombo, new QLabel("场景:"), sceneCombo, stretch}));
	column->addLayout(makeRow({new QLabel("备份目录:"), backupDirEdit, browseBackupDirButton}));
	column->addWidget(backupList);
	column->addLayout(makeRow({stretch, deleteBackupButton}));
	column->addLayout(makeRow({backupButton, restoreButton, debugButton, stretch}));
	column->addLayout(makeRow({uploadButton, cloudRestoreButton, assetLibraryButton, stretch}));
	column->addWidget(progressBar);
	column->addWidget(statusLabel);
	return group;
}

} // namespace quelvar
