/*
 * Styles the dialog's small print and shows brief messages in it; the label is the timer's
 * context, so one deleted within the three seconds is not touched.
 */
#include "ui/tip.hpp"

#include <QLabel>
#include <QTimer>

#include <chrono>

namespace quelvar {

using namespace std::chrono_literals;

QString smallPrint(const QString &color)
{
	if (color.isEmpty())
		return "QLabel { font-size: 8pt; }";
	return QString("QLabel { font-size: 8pt; color: %1; }").arg(color);
}

void showTip(QLabel *label, const QString &text, const QString &color)
{
	label->setText(text);
	label->setStyleSheet(smallPrint(color));
	QTimer::singleShot(3s, label, &QLabel::clear);
}

} // namespace quelvar
