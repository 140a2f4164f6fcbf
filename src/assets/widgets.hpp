#pragma once

#include <QLabel>
#include <QPushButton>

// The small widgets that the library's windows are made of.
namespace quelvar {

// Its text is never taken for HTML, whoever wrote it.
inline QLabel *plainLabel(const QString &text, const QString &styleSheet = {})
{
	auto *label = new QLabel;
	label->setTextFormat(Qt::PlainText);
	label->setText(text);
	label->setStyleSheet(styleSheet);
	return label;
}

template <typename Receiver, typename Handler>
QPushButton *pushButton(const QString &text, Receiver *receiver, Handler onClicked)
{
	auto *button = new QPushButton(text);
	QObject::connect(button, &QPushButton::clicked, receiver, std::move(onClicked));
	return button;
}

} // namespace quelvar
