#pragma once

#include <obs.hpp>

#include <QDialog>

namespace quelvar {

// Tunes a LUT filter while it is open, and deletes itself when it is closed. It keeps neither the filter nor
// its source alive.
class LutStrengthDialog : public QDialog {
public:
	LutStrengthDialog(obs_source_t *filter, const QString &sourceName, QWidget *parent);

private:
	QLayout *makeStrengthRow();
	void setAmount(double amount);

	OBSWeakSource weakFilter;
};

} // namespace quelvar
