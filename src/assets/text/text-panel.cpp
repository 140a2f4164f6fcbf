/*
 * Lists the streaming-text files of a folder as rows and carries out what the user picks there,
 * along with the switch that permits adding. Row signals arrive through the event loop; the
 * handlers call the scene functions and report by statusChanged or a message box. A toggle, an
 * accepted edit or a confirmed deletion then rebuilds the list from disk. The constructor leaves
 * the list empty, so refreshStreamingTextList has to run before anything shows in it.
 */
#include "assets/text/text-panel.hpp"

#include "assets/text/item-row.hpp"
#include "assets/text/item-summary.hpp"
#include "assets/text/text-editor.hpp"
#include "assets/text/text-scenes.hpp"
#include "assets/text/text-switch.hpp"
#include "assets/widgets.hpp"
#include "common/prompts.hpp"
#include "common/scene.hpp"

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace quelvar {
namespace {

// Names what a click will do, the reverse of the current state. The empty list's hint quotes it
// too, so button and hint agree.
QString streamingTextToggleButtonText(bool enabled)
{
	return enabled ? "关闭流光字功能" : "启用流光字功能";
}

QString streamingTextStatusText(bool enabled)
{
	return enabled ? "流光字功能已启用" : "流光字功能已关闭";
}

// The item as a message names it.
QString nameOf(const StreamingTextConfig &item)
{
	return QString("%1 \"%2\"").arg(itemKindLabel(item), excerpt(item.text));
}

// Tells the user about any obstacle that they can remove themselves.
bool addOrExplain(const StreamingTextConfig &item, QWidget *parent)
{
	if (!isStreamingTextSourceEnabled()) {
		showInformation(parent, "流光字源未启用",
				"当前已关闭流光字源注册。请先点击上方按钮启用，并重启 OBS 后再添加到场景。");
		return false;
	}
	const TextAddition result = addStreamingTextSource(itemKindLabel(item), item);
	// Failed gets no explanation here, as the caller's own error message covers it.
	if (result == TextAddition::NotCreated)
		showInformation(parent, "流光字源不可用",
				"当前 OBS 会话中未检测到 streaming_text_gdiplus 源类型。\n\n"
				"请确认已启用流光字源注册，并重启 OBS。");
	return result == TextAddition::Added;
}

} // namespace

StreamingTextPanel::StreamingTextPanel(std::function<QString()> itemFolder, QWidget *parent)
	: QWidget(parent), itemFolder(std::move(itemFolder)), switchLabel(new QLabel(this)),
	  switchButton(new QPushButton(this)), list(new QVBoxLayout)
{
	auto *title = new QLabel("工具 -- 动态流光字管理", this);
	emphasize(title, 2);
	switchButton->setFixedHeight(34);
	switchButton->setAutoDefault(false);
	connect(switchButton, &QPushButton::clicked, this, &StreamingTextPanel::toggleStreamingTextSource);
	showSwitch(isStreamingTextSourceEnabled());

	auto *header = new QHBoxLayout;
	header->addWidget(title);
	header->addStretch();
	header->addWidget(switchLabel);
	header->addWidget(switchButton);

	auto *separator = new QFrame(this);
	separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
	list->setSpacing(8);

	auto *layout = new QVBoxLayout(this);
	layout->setSpacing(12);
	layout->setContentsMargins(8, 8, 8, 8);
	layout->addLayout(header);
	layout->addWidget(separator);
	layout->addLayout(list);
	layout->addStretch();
}

void StreamingTextPanel::refreshStreamingTextList()
{
	// takeAt gives null once the list is empty, which ends the loop. Deleting the layout entry
	// leaves its widget alive, so that is disposed of separately, and hidden at once because
	// deleteLater waits for the event loop.
	while (const std::unique_ptr<QLayoutItem> entry{list->takeAt(0)}) {
		entry->widget()->hide();
		entry->widget()->deleteLater();
	}

	for (const QString &path : listStreamingTextFiles(streamingTextDir()))
		addRow(parseStreamingTextFile(path));

	// The switch is the only way on that the panel offers, and only while it is off.
	if (list->count() == 0 && isStreamingTextSourceEnabled())
		list->addWidget(centredLabel("暂无内容"));
	else if (list->count() == 0)
		list->addWidget(centredLabel(QString("暂无内容，点击上方【%1】按钮将源添加到当前场景")
						     .arg(streamingTextToggleButtonText(false))));
}

QString StreamingTextPanel::streamingTextDir() const
{
	const QString folder = itemFolder();
	QDir().mkpath(folder);
	return folder;
}

void StreamingTextPanel::addRow(const StreamingTextConfig &item)
{
	// Queued, because a handler may wait in a dialog while its row is replaced.
	auto *row = new StreamingTextRow(item, this);
	// The handlers hold their own copy of the item, since the row may be gone by the time they
	// run.
	const auto on = [&](auto signal, auto handler) { connect(row, signal, this, handler, Qt::QueuedConnection); };
	on(&StreamingTextRow::addClicked, [this, item] { addStreamingTextItemToScene(item); });
	// Only the path is passed on, so that the editor starts from what the file holds now.
	on(&StreamingTextRow::editClicked, [this, item] { editStreamingTextItem(item.filePath); });
	on(&StreamingTextRow::deleteClicked, [this, item] { deleteStreamingTextItem(item); });
	list->addWidget(row);
}

void StreamingTextPanel::showSwitch(bool enabled)
{
	switchLabel->setText(streamingTextStatusText(enabled));
	switchButton->setText(streamingTextToggleButtonText(enabled));
}

// Saves first: if that fails, label, button and list keep the old state. The list is rebuilt
// because its empty hint depends on the switch.
void StreamingTextPanel::toggleStreamingTextSource()
{
	const bool enabled = !isStreamingTextSourceEnabled();
	if (!setStreamingTextSourceEnabled(enabled))
		return showCritical(this, "操作失败", "保存流光字源注册状态失败。");

	showSwitch(enabled);
	refreshStreamingTextList();
	emit statusChanged(enabled ? "流光字功能已启用，可在素材库中创建和管理流光字源"
				   : "流光字功能已关闭，素材库将不显示流光字创建入口（已有源不受影响）",
			   false);
}

void StreamingTextPanel::addStreamingTextItemToScene(const StreamingTextConfig &item)
{
	// addOrExplain may wait in a message box while the panel is destroyed. The success branch
	// needs no check, as no box is opened on that path.
	const QPointer self(this);
	if (addOrExplain(item, this))
		emit statusChanged(QString("已添加%1到场景").arg(itemKindLabel(item)), false);
	else if (self)
		showCritical(this, "错误", "添加流光字源失败。");
}

void StreamingTextPanel::editStreamingTextItem(const QString &path)
{
	// The edit is for the scene that the user was working on when they chose it, whichever is current by the
	// time that they save. It is held weakly, since it may be removed meanwhile.
	OBSWeakSource scene;
	// Kept as text, so that the message can still name a scene that is gone.
	QString sceneName;
	if (const CurrentScene current; current) {
		scene = OBSGetWeakRef(current.source());
		sceneName = obs_source_get_name(current.source());
	}
	auto *editor = new StreamingTextEditor(parseStreamingTextFile(path), this, sceneName);
	if (!runModal(editor))
		return;

	const StreamingTextConfig edited = editor->editedItem();
	// The strong reference keeps the scene alive during the update. A scene that others still hold
	// may already be removed from OBS, hence the second test. If there was no scene to begin with,
	// the last message follows.
	const OBSSource target = OBSGetStrongRef(scene);
	if (scene && (!target || obs_source_removed(target)))
		emit statusChanged(QString("场景 \"%1\" 已不存在，未作修改").arg(sceneName), true);
	else if (target && updateStreamingTextSources(obs_scene_from_source(target), edited) > 0)
		emit statusChanged("已更新" + nameOf(edited), false);
	else
		emit statusChanged("当前场景中没有可更新的流光字源，请先添加到场景（分组内的源不会被修改）", true);
	refreshStreamingTextList();
}

// A file that is already gone counts as deleted, so its sources are still removed; only one that
// remains on disk stops the work.
void StreamingTextPanel::deleteStreamingTextItem(const StreamingTextConfig &item)
{
	const QString name = nameOf(item);
	if (!askYesNo(this, "确认删除", QString("确定删除%1 吗？\n文件和引用此文件的源将一起删除。").arg(name),
		      DefaultAnswer::No))
		return;

	// The file goes first: if it has to stay, so do the sources that show it.
	if (!QFile::remove(item.filePath) && QFile::exists(item.filePath))
		emit statusChanged(QString("无法删除%1，文件正被占用或没有权限").arg(name), true);
	else if (const int count = removeStreamingTextReferences(item.filePath); count > 0)
		emit statusChanged(QString("已删除%1 及 %2 个引用源").arg(name, QString::number(count)), false);
	else
		emit statusChanged("已删除" + name, false);
	refreshStreamingTextList();
}

} // namespace quelvar
