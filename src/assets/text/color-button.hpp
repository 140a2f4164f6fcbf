#pragma once

#include <QPushButton>

namespace quelvar {

// Shows a colour, written "#rrggbb", and lets the user pick another.
class ColorButton : public QPushButton {
	Q_OBJECT
	Q_PROPERTY(QString color READ color WRITE setColor USER true)

public:
	explicit ColorButton(const QString &initial);

	QString color() const { return shown; }
	void setColor(const QString &text);

private:
	void pick();

	QString shown;
};

} // namespace quelvar
