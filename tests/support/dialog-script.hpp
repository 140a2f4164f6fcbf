#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>

namespace quelvar::test {

// The button below the widget that has this text or tool tip. Throws when there is none.
QAbstractButton *findButton(const QWidget &parent, const QString &text);
// The texts of all the labels below the widget that are not hidden.
QStringList labelTexts(const QWidget &parent);

// Answers modal dialogs, in the order in which they are expected. One that is not expected fails the test and
// is rejected; so does the end of the script while one is still expected.
class DialogScript {
public:
	DialogScript();
	~DialogScript();

	void expect(const QString &title, std::function<void(QDialog &)> answer);
	void expectBox(const QString &title, const QString &textContains,
		       QMessageBox::StandardButton answer = QMessageBox::Ok);
	// For a QInputDialog: types or chooses the text, and accepts.
	void expectInput(const QString &title, const QString &text);

	bool isDone() const { return steps.empty(); }

private:
	struct Step {
		QString title;
		std::function<void(QDialog &)> answer;
	};

	void poll();

	std::deque<Step> steps;
	QList<QPointer<QDialog>> answered;
	QTimer timer;
};

} // namespace quelvar::test
