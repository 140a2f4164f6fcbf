/*
 * Holds a colour as text and paints it as the button's background. The first colour and each
 * picked one go through setColor, which turns anything but "#rrggbb" into white.
 */
#include "assets/text/color-button.hpp"

#include "assets/text/item-summary.hpp"
#include "common/prompts.hpp"

#include <QColorDialog>

namespace quelvar {

ColorButton::ColorButton(const QString &initial)
{
	setFixedSize(36, 36);
	// Otherwise Enter in a dialog could open the picker.
	setAutoDefault(false);
	setColor(initial);
	connect(this, &QPushButton::clicked, this, &ColorButton::pick);
}

void ColorButton::setColor(const QString &text)
{
	shown = colorOrWhite(text);
	// The theme's margins and heights for buttons would override the fixed size.
	setStyleSheet(QString("background: %1; border: 2px solid palette(mid); border-radius: 6px; "
			      "margin: 0; padding: 0; height: 32px; min-height: 32px; max-height: 32px;")
			      .arg(shown));
}

void ColorButton::pick()
{
	auto *picker = new QColorDialog(QColor(shown), window());
	picker->setWindowTitle("选择颜色");
	if (runModal(picker))
		setColor(picker->selectedColor().name());
}

} // namespace quelvar
