/*
 * Lets the user edit a LibrarySettings and hands back a new one without storing anything itself.
 * The constructor fills the controls from the settings it is given, and settings() reads them
 * again, so the caller decides what to do with the result after the dialog closes. The controls
 * are the only state.
 */
#include "assets/library-settings-dialog.hpp"

#include "assets/widgets.hpp"
#include "common/module-folders.hpp"
#include "common/prompts.hpp"

#include <obs.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace quelvar {
namespace {

constexpr const char *controlStyle = "font-size: 13px;";

QCheckBox *makeCheckBox(const QString &text, bool checked)
{
	// Made without a parent: the layout that it is added to gives it one, which then owns it.
	auto *box = new QCheckBox(text);
	box->setChecked(checked);
	box->setStyleSheet(controlStyle);
	return box;
}

} // namespace

LibrarySettingsDialog::LibrarySettingsDialog(const LibrarySettings &settings, QWidget *parent)
	: QDialog(parent, Qt::Window | Qt::WindowCloseButtonHint)
{
	setWindowTitle("素材库设置");
	setMinimumWidth(450);

	QPushButton *okButton = pushButton("确定", this, &QDialog::accept);
	auto *layout = new QVBoxLayout(this);
	layout->setContentsMargins(16, 12, 16, 12);
	layout->setSpacing(12);
	// Takes the resolved folder, so that the field shows a real path even when the setting is
	// empty and stands for the default.
	layout->addWidget(makeFolderGroup(settings.downloadRoot()));
	layout->addWidget(makeMediaGroup(settings.media));
	layout->addStretch();
	layout->addLayout(buttonRow({okButton, pushButton("取消", this, &QDialog::reject)}));
	okButton->setDefault(true);
}

LibrarySettings LibrarySettingsDialog::settings() const
{
	const QString folder = folderEdit->text().trimmed();
	const MediaDefaults media = {
		.looping = loopingCheck->isChecked(),
		.volume = volumeSlider->value(),
		.stretchToScreen = stretchCheck->isChecked(),
		.monitoringType = monitoringCombo->currentData().toInt(),
	};
	// The default folder goes back to empty text, so the setting keeps following the default
	// instead of fixing today's path. The comparison is by text: another spelling of the same
	// folder is kept as a choice of its own.
	return {media, folder == defaultDownloadRoot() ? QString() : folder};
}

QWidget *LibrarySettingsDialog::makeFolderGroup(const QString &folder)
{
	folderEdit = new QLineEdit(folder);
	// The folder changes only through the two buttons beside it, not by typing.
	folderEdit->setReadOnly(true);
	folderEdit->setPlaceholderText("默认: OBS安装目录/下载目录");

	auto *row = new QHBoxLayout;
	row->addWidget(folderEdit, 1);
	row->addWidget(pushButton("浏览", this, &LibrarySettingsDialog::onBrowseClicked));
	// Only fills in the default path; settings() later turns it into empty text.
	row->addWidget(pushButton("恢复默认", this, [this] { folderEdit->setText(defaultDownloadRoot()); }));

	auto *group = new QGroupBox("下载目录");
	auto *column = new QVBoxLayout(group);
	column->addWidget(wrappedLabel("设置素材下载保存的根目录（子目录会自动按类型创建：视频、图片、字体等）：",
				       "font-size: 12px; padding-bottom: 4px;"));
	column->addLayout(row);
	return group;
}

QWidget *LibrarySettingsDialog::makeMediaGroup(const MediaDefaults &media)
{
	loopingCheck = makeCheckBox("循环播放", media.looping);
	stretchCheck = makeCheckBox("拉伸至全屏", media.stretchToScreen);

	auto *group = new QGroupBox("媒体源默认参数");
	auto *column = new QVBoxLayout(group);
	column->addWidget(wrappedLabel("设置下载视频素材后自动应用的默认参数：\n（仅对视频素材生效）",
				       "font-size: 12px; padding-bottom: 8px;"));
	column->addWidget(loopingCheck);
	column->addLayout(makeVolumeRow(media.volume));
	column->addWidget(stretchCheck);
	column->addLayout(makeMonitoringRow(media.monitoringType));
	return group;
}

QLayout *LibrarySettingsDialog::makeVolumeRow(int volume)
{
	volumeSlider = horizontalSlider(100, volume);

	auto *row = new QHBoxLayout;
	row->addWidget(plainLabel("音量:", controlStyle));
	row->addWidget(volumeSlider, 1);
	row->addWidget(percentLabel(volumeSlider, 40, controlStyle));
	return row;
}

QLayout *LibrarySettingsDialog::makeMonitoringRow(int monitoringType)
{
	monitoringCombo = new QComboBox;
	// The value is stored with each item as an int, which settings() reads back through
	// currentData().
	monitoringCombo->addItem("关闭监听", int{OBS_MONITORING_TYPE_NONE});
	monitoringCombo->addItem("仅监听（不输出）", int{OBS_MONITORING_TYPE_MONITOR_ONLY});
	monitoringCombo->addItem("监听并输出", int{OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT});
	// The type serves as the index, so the items must stay in the order of the enum: 0 none, 1
	// monitor only, 2 monitor and output. An item put between them would select the wrong entry.
	monitoringCombo->setCurrentIndex(monitoringType);

	auto *row = new QHBoxLayout;
	row->addWidget(plainLabel("音频监听:", controlStyle));
	row->addWidget(monitoringCombo, 1);
	return row;
}

void LibrarySettingsDialog::onBrowseClicked()
{
	// Empty text means that no folder was chosen, and the field stays as it is.
	if (const QString folder = askFolder(this, "选择下载目录", folderEdit->text()); !folder.isEmpty())
		folderEdit->setText(folder);
}

} // namespace quelvar
