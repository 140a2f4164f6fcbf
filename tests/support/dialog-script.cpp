/*
 * Answers modal dialogs while the code under test is blocked inside them: a timer looks for the
 * active dialog every 5 ms and compares its title with the first step that is left. On a match the
 * step leaves the queue and its answer runs from a queued call; any other dialog fails the test
 * and is rejected, so that the blocked code can go on.
 */
#include "support/dialog-script.hpp"

#include "support/qt.hpp"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>

namespace quelvar::test {

QAbstractButton *findButton(const QWidget &parent, const QString &text)
{
	for (QAbstractButton *button : parent.findChildren<QAbstractButton *>()) {
		if (button->text() == text || button->toolTip() == text)
			return button;
	}
	throw std::runtime_error("No button " + text.toStdString());
}

QStringList labelTexts(const QWidget &parent)
{
	QStringList texts;
	for (const QLabel *label : parent.findChildren<QLabel *>()) {
		// Visibility is relative to the parent, so labels count even when the parent itself is not
		// on screen.
		if (label->isVisibleTo(&parent) && !label->text().isEmpty())
			texts.append(label->text());
	}
	return texts;
}

DialogScript::DialogScript()
{
	timer.callOnTimeout([this] { poll(); });
	timer.start(5ms);
}

DialogScript::~DialogScript()
{
	for (const Step &step : steps)
		ADD_FAILURE() << "This dialog never appeared: " << step.title.toStdString();
}

void DialogScript::expect(const QString &title, std::function<void(QDialog &)> answer)
{
	steps.push_back({title, std::move(answer)});
}

void DialogScript::expectBox(const QString &title, const QString &textContains, QMessageBox::StandardButton answer)
{
	expect(title, [textContains, answer](QDialog &dialog) {
		// Throws std::bad_cast when a dialog with the right title is not a message box.
		auto &box = dynamic_cast<QMessageBox &>(dialog);
		EXPECT_THAT(box.text(), HasText(textContains));
		box.button(answer)->click();
	});
}

void DialogScript::expectInput(const QString &title, const QString &text)
{
	expect(title, [text](QDialog &dialog) {
		dynamic_cast<QInputDialog &>(dialog).setTextValue(text);
		dialog.accept();
	});
}

void DialogScript::poll()
{
	const QPointer<QDialog> dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
	if (!dialog || answered.contains(dialog))
		return;
	// Remembered because the dialog may stay active for several polls. The QPointer turns null
	// when the dialog dies, so a later one at the same address is not taken for it.
	answered.append(dialog);

	if (steps.empty() || steps.front().title != dialog->windowTitle()) {
		ADD_FAILURE() << "Unexpected dialog " << dialog->windowTitle().toStdString() << ": "
			      << labelTexts(*dialog).join(" | ").toStdString();
		dialog->reject();
		return;
	}

	// An answer may open the next dialog, and a timer does not fire again while its own slot runs.
	QTimer::singleShot(0, dialog, [dialog, answer = std::move(steps.front().answer)] { answer(*dialog); });
	steps.pop_front();
}

} // namespace quelvar::test
