/*
 * Lets the user pick a cloud backup in a modal dialog, and delete others on the way. The list
 * widget and the backups behind it are tied together by row number alone, so both must change
 * together. Deletion goes through the caller's remover, and a row disappears only after the server
 * has confirmed it.
 */
#include "ui/cloud-backup-chooser.hpp"

#include "assets/widgets.hpp"
#include "common/prompts.hpp"
#include "common/safe-name.hpp"
#include "ui/upload-time.hpp"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace quelvar {
namespace {

// The arguments are filled in by a single arg call, so a "%1" inside a file name is not expanded
// again.
QString describe(const CloudBackup &backup)
{
	return serverText(QString("%1  (%2)  %3/%4  %5")
				  .arg(backup.fileName, backup.sizeFormatted, backup.profileName, backup.sceneName,
				       localUploadTime(backup.uploadTime)));
}

class Chooser : public QDialog {
public:
	Chooser(QWidget *parent, const QList<CloudBackup> &backups, const CloudBackupRemover &remove)
		: QDialog(parent), backups(backups), remove(remove)
	{
		setWindowTitle("选择云端备份");
		setMinimumSize(500, 400);

		showCount();
		for (const CloudBackup &backup : backups)
			list->addItem(describe(backup));
		// With no backups this selects nothing, and the current row stays -1.
		list->setCurrentRow(0);
		connect(list, &QListWidget::itemDoubleClicked, this, &Chooser::confirmCloudBackupChoice);

		QPushButton *deleteButton = pushButton("删除", this, &Chooser::deleteCloudBackup);
		deleteButton->setStyleSheet("QPushButton { color: #D72700; }");
		QPushButton *restore = pushButton("恢复", this, &Chooser::confirmCloudBackupChoice);
		auto *buttons = new QHBoxLayout;
		buttons->addWidget(deleteButton);
		buttons->addStretch();
		buttons->addWidget(restore);
		buttons->addWidget(pushButton("取消", this, &QDialog::reject));

		auto *layout = new QVBoxLayout(this);
		// Heading and list are created without a parent; adding them to the dialog's layout makes
		// the dialog their owner.
		layout->addWidget(heading);
		layout->addWidget(list);
		layout->addLayout(buttons);
		restore->setDefault(true); // Or Enter would press the first button, which deletes.
	}

	// Without a selection value(-1) gives an empty backup, but the dialog is accepted only with a
	// current item.
	CloudBackup current() const { return backups.value(list->currentRow()); }

private:
	void showCount() { heading->setText(QString("共 %1 个云端备份，请选择要恢复的备份：").arg(backups.size())); }

	void confirmCloudBackupChoice()
	{
		if (list->currentItem())
			accept();
		else
			showWarning(this, "提示", "请选择要恢复的备份");
	}

	void deleteCloudBackup()
	{
		// Kept from before the question, so that the entry deleted is the one that the question
		// named.
		const int row = list->currentRow();
		if (row < 0)
			return;
		const QString question = QString("确定删除此云端备份记录？\n\n%1").arg(list->item(row)->text());
		if (!askYesNo(this, "确认删除", question, DefaultAnswer::No))
			return;

		const CloudReply reply = remove(backups[row].id);
		// A failed request and a refusal by the server are reported apart, and both leave the row
		// in place.
		if (!reply.http().ok)
			showWarning(this, "错误", "网络请求失败: " + reply.http().error);
		else if (!reply.succeeded())
			showWarning(this, "错误", reply.message("删除失败"));
		else
			dropRow(row);
	}

	void dropRow(int row)
	{
		// takeItem hands over ownership, so the item must be deleted here. Removing row 1 of 3
		// moves row 2 up in the widget and in backups alike.
		delete list->takeItem(row);
		backups.removeAt(row);
		showCount();
		if (!backups.isEmpty())
			return;

		// The message runs its own event loop, during which the dialog may be destroyed.
		const QPointer<QDialog> alive(this);
		showInformation(this, "提示", "所有云端备份已删除");
		if (alive)
			reject();
	}

	QList<CloudBackup> backups; // Row for row as in the list.
	CloudBackupRemover remove;
	QLabel *heading = new QLabel;
	QListWidget *list = new QListWidget;
};

} // namespace

std::optional<CloudBackup> cloudBackupChooser(QWidget *parent, const QList<CloudBackup> &backups,
					      const CloudBackupRemover &remove)
{
	auto *chooser = new Chooser(parent, backups, remove);
	// The choice is read after the dialog has closed, so the chooser must still exist when
	// runModal returns true. Cancelling, or deleting the last backup, gives nullopt.
	return runModal(chooser) ? std::optional(chooser->current()) : std::nullopt;
}

} // namespace quelvar
