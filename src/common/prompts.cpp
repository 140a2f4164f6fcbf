#include "common/prompts.hpp"

#include "common/safe-name.hpp"

#include <QAbstractButton>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace quelvar {
namespace {

// Longer than any screen shows in a box, but short enough to be measured at once.
constexpr qsizetype longestMeasuredText = 20000;
const QString leftOut = "……（内容过长，未全部显示）";

// How much of the text, wrapped to the width, fits into the height.
qsizetype fittingLength(const QString &text, const QFont &font, int width, int height)
{
	QTextLayout layout(QString(text).replace('\n', QChar::LineSeparator), font);
	QTextOption option;
	option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
	layout.setTextOption(option);
	layout.beginLayout();
	qreal bottom = 0;
	qsizetype end = 0;
	for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
		line.setLineWidth(width);
		bottom += line.height();
		if (bottom > height)
			break;
		end = line.textStart() + line.textLength();
	}
	layout.endLayout();
	return end;
}

// Qt makes a box as tall as its whole text. The text may take a little over half the screen, which leaves room for
// the rest of the box; it is measured narrower than any box is wide, so that no more lines are shown than fit.
void keepOnScreen(QMessageBox *box, QWidget *parent)
{
	const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
	auto *label = box->findChild<QLabel *>("qt_msgbox_label");
	if (!screen || !label)
		return;

	label->ensurePolished(); // So that the text is measured in the font of the style sheet.
	const QRect area = screen->availableGeometry();
	const int height = area.height() * 3 / 5;
	const int width = std::min(area.width() / 2, 500) - 120;
	const QFontMetrics metrics(label->font());
	const QString text = box->text().left(longestMeasuredText);
	const qsizetype fitting = fittingLength(text, label->font(), width, height - 2 * metrics.lineSpacing());
	if (fitting < box->text().size())
		box->setText(textBefore(text, fitting) + '\n' + leftOut);
	label->setMaximumHeight(height);
}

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
	keepOnScreen(box, parent);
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
