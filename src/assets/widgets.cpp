/*
 * Builds small preconfigured widgets. They are created without a parent, so the caller has to
 * place them in a layout or otherwise own them.
 */
#include "assets/widgets.hpp"

#include <QHBoxLayout>

namespace quelvar {

QLabel *plainLabel(const QString &text, const QString &styleSheet)
{
	auto *label = new QLabel;
	label->setTextFormat(Qt::PlainText);
	label->setText(text);
	label->setStyleSheet(styleSheet);
	return label;
}

QLabel *centredLabel(const QString &text, const QString &styleSheet)
{
	QLabel *label = plainLabel(text, styleSheet);
	label->setAlignment(Qt::AlignCenter);
	return label;
}

QLabel *wrappedLabel(const QString &text, const QString &styleSheet)
{
	QLabel *label = plainLabel(text, styleSheet);
	label->setWordWrap(true);
	return label;
}

QSlider *horizontalSlider(int maximum, int value)
{
	auto *slider = new QSlider(Qt::Horizontal);
	slider->setRange(0, maximum);
	slider->setValue(value);
	return slider;
}

QLabel *percentLabel(const QSlider *slider, int width, const QString &styleSheet)
{
	QLabel *label = plainLabel({}, styleSheet);
	label->setFixedWidth(width);
	// Called once by hand below, because valueChanged reports only later changes; a value of 40
	// shows as "40%". The label is the connection's context, so the connection ends with it.
	const auto show = [label](int percent) { label->setText(QString("%1%").arg(percent)); };
	QObject::connect(slider, &QSlider::valueChanged, label, show);
	show(slider->value());
	return label;
}

QLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
	auto *row = new QHBoxLayout;
	// The stretch takes the spare width and pushes the buttons right.
	row->addStretch();
	for (QPushButton *button : buttons)
		row->addWidget(button);
	return row;
}

} // namespace quelvar
