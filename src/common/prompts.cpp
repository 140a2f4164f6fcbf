#include "common/prompts.hpp"

#include <QAbstractButton>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include <utility>

namespace quelvar {
namespace {

int run(const QPointer<QDialog> &dialog)
{
	dialog->setAttribute(Qt::WA_DeleteOnClose, false);
	const int result = dialog->exec();
	if (!dialog)
		return QDialog::Rejected;
	dialog->deleteLater();
	return result;
}

int runBox(QMessageBox *box)
{
	// OBS ships no translation of Qt's own buttons.
	const std::pair<QMessageBox::StandardButton, const char *> texts[] = {
		{QMessageBox::Ok, "确定"}, {QMessageBox::Yes, "是(&Y)"}, {QMessageBox::No, "否(&N)"}};
	for (const auto &[which, text] : texts) {
		if (QAbstractButton *button = box->button(which))
			button->setText(text);
	}
	return run(box);
}

QMessageBox *makeBox(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
	auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
	box->setTextFormat(Qt::PlainText);
	return box;
}

bool runYesNo(QMessageBox *box, DefaultAnswer preset)
{
	box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
	box->setDefaultButton(preset == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
	return runBox(box) == QMessageBox::Yes;
}

QInputDialog *makeInput(QWidget *parent, const QString &title, const QString &label)
{
	auto *input = new QInputDialog(parent);
	input->setWindowTitle(title);
	input->setLabelText(label);
	input->setOkButtonText("确定");
	input->setCancelButtonText("取消");
	return input;
}

} // namespace

bool runModal(QDialog *dialog)
{
	return run(dialog) == QDialog::Accepted;
}

void showInformation(QWidget *parent, const QString &title, const QString &text)
{
	runBox(makeBox(QMessageBox::Information, parent, title, text));
}

void showWarning(QWidget *parent, const QString &title, const QString &text)
{
	runBox(makeBox(QMessageBox::Warning, parent, title, text));
}

void showCritical(QWidget *parent, const QString &title, const QString &text)
{
	runBox(makeBox(QMessageBox::Critical, parent, title, text));
}

bool askYesNo(QWidget *parent, const QString &title, const QString &text, DefaultAnswer preset)
{
	return runYesNo(makeBox(QMessageBox::Question, parent, title, text), preset);
}

bool warnYesNo(QWidget *parent, const QString &title, const QString &text, DefaultAnswer preset)
{
	return runYesNo(makeBox(QMessageBox::Warning, parent, title, text), preset);
}

QString askPassword(QWidget *parent, const QString &title, const QString &label)
{
	QInputDialog *input = makeInput(parent, title, label);
	input->setTextEchoMode(QLineEdit::Password);
	return runModal(input) ? input->textValue() : QString();
}

QString askChoice(QWidget *parent, const QString &title, const QString &label, const QStringList &choices)
{
	QInputDialog *input = makeInput(parent, title, label);
	input->setComboBoxItems(choices);
	input->setComboBoxEditable(false);
	return runModal(input) ? input->textValue() : QString();
}

QString askFolder(QWidget *parent, const QString &title, const QString &startFolder)
{
	auto *chooser = new QFileDialog(parent, title, startFolder);
	chooser->setFileMode(QFileDialog::Directory);
	chooser->setOption(QFileDialog::ShowDirsOnly);
	return runModal(chooser) ? chooser->selectedFiles().value(0) : QString();
}

} // namespace quelvar
