/*
 * Runs one dialog that takes a password and one that picks an entry from a list. Both are put
 * together from the same window and button-row helpers and go through runModal; their widgets are
 * read only once it reports acceptance, and otherwise the result is empty.
 */
#include "ui/debug-dialogs.hpp"

#include "assets/widgets.hpp"
#include "common/prompts.hpp"
#include "common/safe-name.hpp"
#include "ui/upload-time.hpp"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

namespace quelvar {
namespace {

QDialog *makeDialog(QWidget *parent, const QString &title)
{
	auto *dialog = new QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint);
	dialog->setWindowTitle(title);
	return dialog;
}

QLayout *makeButtonRow(QDialog *dialog, const std::function<void()> &confirm)
{
	return buttonRow({pushButton("确定", dialog, confirm), pushButton("取消", dialog, &QDialog::reject)});
}

} // namespace

QString debugPasswordDialog(QWidget *parent)
{
	QDialog *dialog = makeDialog(parent, "一键调试 - 密码验证");
	dialog->setFixedSize(350, 150);

	auto *password = new QLineEdit;
	password->setEchoMode(QLineEdit::Password);
	password->setPlaceholderText("输入密码");
	// Input of blanks alone trims to nothing and keeps the dialog open, so an accepted password
	// has text and an empty result can stand for a cancel.
	const auto acceptDebugPassword = [dialog, password] {
		if (password->text().trimmed().isEmpty())
			showWarning(dialog, "提示", "请输入密码");
		else
			dialog->accept();
	};

	auto *layout = new QVBoxLayout(dialog);
	layout->addWidget(new QLabel("请输入一键调试密码:"));
	layout->addWidget(password);
	layout->addLayout(makeButtonRow(dialog, acceptDebugPassword));
	return runModal(dialog) ? password->text().trimmed() : QString();
}

std::optional<DebugConfigEntry> debugConfigChooser(QWidget *parent, const QList<DebugConfigEntry> &entries)
{
	QDialog *dialog = makeDialog(parent, "选择配置文件");
	dialog->setMinimumSize(450, 350);

	auto *list = new QListWidget;
	list->setMinimumHeight(200);
	for (const DebugConfigEntry &entry : entries)
		list->addItem(
			serverText(QString("%1 (%2) - %3")
					   .arg(entry.name, entry.sizeFormatted, localUploadTime(entry.uploadTime))));
	// With no entries there is no row 0 to select, the current row stays -1, and confirming gives
	// nothing.
	list->setCurrentRow(0);

	auto *layout = new QVBoxLayout(dialog);
	layout->addWidget(new QLabel(QString("找到 %1 个启用的配置文件，请选择要调试的配置：").arg(entries.size())));
	layout->addWidget(list);
	layout->addStretch();
	layout->addLayout(makeButtonRow(dialog, [dialog] { dialog->accept(); }));

	if (!runModal(dialog) || list->currentRow() < 0)
		return std::nullopt;
	// Items were added one per entry and in the same order, so the row is also the index of the
	// entry.
	return entries[list->currentRow()];
}

} // namespace quelvar
