/*
 * Asks the user for one key that shows and hides a scene item, and binds it to the item's hotkeys.
 * showItemHotkeyDialog looks those up first and opens the dialog only when they are found. A
 * change in the key field looks for conflicts anew and lists them below it; confirming checks once
 * more and asks before binding. Skipping binds nothing.
 */
#include "assets/hotkey/hotkey-dialog.hpp"

#include "assets/hotkey/item-hotkeys.hpp"
#include "assets/hotkey/simple-hotkey-edit.hpp"
#include "assets/widgets.hpp"
#include "common/log.hpp"
#include "common/prompts.hpp"

#include <QBoxLayout>
#include <QDialog>

namespace quelvar {
namespace {

class HotkeyDialog : public QDialog {
public:
	HotkeyDialog(const ItemHotkeys &hotkeys, const QString &sourceName, QWidget *parent);

private:
	QString conflicts() const;
	void updateHotkeyConflictLabel();
	void onOkClicked();

	// The dialog works on its own copies of the hotkeys and the name, and holds no pointer to the
	// scene item.
	ItemHotkeys hotkeys;
	QString sourceName;
	SimpleHotkeyEdit *edit = new SimpleHotkeyEdit;
	QLabel *conflictLabel = wrappedLabel({}, "color: #d97706; font-size: 10pt;");
};

HotkeyDialog::HotkeyDialog(const ItemHotkeys &hotkeys, const QString &sourceName, QWidget *parent)
	: QDialog(parent), hotkeys(hotkeys), sourceName(sourceName)
{
	setWindowTitle("显示/隐藏快捷键设置");
	setMinimumWidth(400);
	conflictLabel->hide();
	connect(edit, &QLineEdit::textChanged, this, &HotkeyDialog::updateHotkeyConflictLabel);

	QLabel *keyLabel = plainLabel("开关键:");
	keyLabel->setMinimumWidth(80);
	QPushButton *clearButton = pushButton("清除", edit, &SimpleHotkeyEdit::clearCombination);
	// A focused auto-default button takes Enter from the default one, and would clear the key
	// instead of confirming it.
	clearButton->setAutoDefault(false);
	auto *keyRow = new QHBoxLayout;
	keyRow->addWidget(keyLabel);
	keyRow->addWidget(edit);
	keyRow->addWidget(clearButton);

	const QString introduction =
		"为源“%1”设置显示/隐藏开关键：\n同一个按键会同时绑定到“显示”和“隐藏”，实现单键切换。";
	const QString hint = "提示: 留空表示跳过设置\n设置后可在 OBS 设置→快捷键 中查看和修改“显示/隐藏该源”。";
	auto *layout = new QVBoxLayout(this);
	layout->addWidget(wrappedLabel(introduction.arg(sourceName)));
	layout->addLayout(keyRow);
	layout->addWidget(conflictLabel);
	layout->addWidget(wrappedLabel(hint, "color: gray; font-size: 10pt;"));
	QPushButton *okButton = pushButton("确定", this, &HotkeyDialog::onOkClicked);
	// Enter confirms, and Escape skips, also in the key's field.
	okButton->setDefault(true);
	layout->addLayout(buttonRow({okButton, pushButton("跳过", this, &QDialog::reject)}));
}

QString HotkeyDialog::conflicts() const
{
	// Without a key the text is empty, which both callers take to mean no conflict.
	return edit->hasKey() ? findHotkeyConflicts(edit->combination(), hotkeys).join('\n') : QString();
}

void HotkeyDialog::updateHotkeyConflictLabel()
{
	const QString others = conflicts();
	conflictLabel->setText(QString("检测到快捷键冲突：\n%1").arg(others));
	conflictLabel->setHidden(others.isEmpty());
	// The window grows to fit the list of conflicts and shrinks again when it is hidden.
	adjustSize();
}

void HotkeyDialog::onOkClicked()
{
	const QString question = "该快捷键已被以下操作使用：\n\n%1\n\n是否仍然继续绑定？";
	const QString others = conflicts();
	// Answering No leaves the dialog open, so that another key can be chosen.
	if (!others.isEmpty() && !warnYesNo(this, "检测到快捷键冲突", question.arg(others), DefaultAnswer::No))
		return;

	// An empty field is accepted too, and leaves existing bindings as they are.
	if (edit->hasKey()) {
		bindItemHotkeys(hotkeys, edit->combination());
		assetLog.info("已为源 %s 绑定显示/隐藏开关键: %s", qUtf8Printable(sourceName),
			      qUtf8Printable(edit->text()));
	}
	accept();
}

} // namespace

void showItemHotkeyDialog(QWidget *parent, obs_sceneitem_t *item)
{
	// The source is borrowed from the item, so there is no reference to release.
	const QString sourceName = obs_source_get_name(obs_sceneitem_get_source(item));
	if (const auto hotkeys = findItemHotkeys(item))
		runModal(new HotkeyDialog(*hotkeys, sourceName, parent));
	else
		assetLog.warning("未找到场景项显示/隐藏快捷键: %s", qUtf8Printable(sourceName));
}

} // namespace quelvar
