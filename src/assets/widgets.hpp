#pragma once

#include <QLabel>
#include <QPushButton>
#include <QSlider>

// The small widgets that the module's windows are made of.
namespace quelvar {

// The text of these three is never taken for HTML, whoever wrote it.
QLabel *plainLabel(const QString &text, const QString &styleSheet = {});
QLabel *centredLabel(const QString &text, const QString &styleSheet = {});
QLabel *wrappedLabel(const QString &text, const QString &styleSheet = {});

// From 0 to the maximum.
QSlider *horizontalSlider(int maximum, int value);
// Follows the slider's value.
QLabel *percentLabel(const QSlider *slider, int width, const QString &styleSheet);

template <typename Receiver, typename Handler>
QPushButton *pushButton(const QString &text, Receiver *receiver, Handler onClicked)
{
	auto *button = new QPushButton(text);
	QObject::connect(button, &QPushButton::clicked, receiver, std::move(onClicked));
	return button;
}

// The buttons at the right end of a row.
QLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

} // namespace quelvar
