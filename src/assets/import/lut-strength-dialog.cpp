/*
 * Lets the user set a LUT filter's strength with a slider and a number box that mirror each other.
 * A change in either one moves the other silently and goes through setAmount to the filter at
 * once, so the button only closes the dialog.
 */
#include "assets/import/lut-strength-dialog.hpp"

#include "assets/widgets.hpp"

#include <QBoxLayout>
#include <QDoubleSpinBox>

namespace quelvar {

LutStrengthDialog::LutStrengthDialog(obs_source_t *filter, const QString &sourceName, QWidget *parent)
	: QDialog(parent), weakFilter(OBSGetWeakRef(filter))
{
	setWindowTitle(QString("LUT 滤镜强度 - %1").arg(obs_source_get_name(filter)));
	// The opener creates the dialog with new and keeps no pointer, so closing has to free it.
	setAttribute(Qt::WA_DeleteOnClose);
	setFixedSize(420, 140);

	QPushButton *okButton = pushButton("确定", this, &QDialog::accept);
	okButton->setFixedWidth(80);

	auto *layout = new QVBoxLayout(this);
	layout->setContentsMargins(16, 16, 16, 16);
	layout->setSpacing(12);
	layout->addWidget(plainLabel(QString("应用到：%1").arg(sourceName), "font-size: 13px;"));
	layout->addLayout(makeStrengthRow());
	layout->addLayout(buttonRow({okButton}));
}

QLayout *LutStrengthDialog::makeStrengthRow()
{
	// One step is 0.0001, the finest value that the box's four decimals can show: step 3700 is
	// 0.37.
	constexpr int steps = 10000;
	QSlider *slider = horizontalSlider(steps, steps);
	slider->setTickPosition(QSlider::TicksBelow);
	slider->setTickInterval(steps / 10);

	auto *spinBox = new QDoubleSpinBox;
	spinBox->setDecimals(4);
	spinBox->setRange(0.0, 1.0);
	spinBox->setSingleStep(0.01);
	// Set before the signals are connected, so opening the dialog does not update the filter.
	spinBox->setValue(1.0);
	spinBox->setFixedWidth(90);

	connect(slider, &QSlider::valueChanged, this, [this, spinBox](int step) {
		// Without the blocker the box would answer by setting the slider again. As its handler
		// stays silent, the amount is passed on here.
		const QSignalBlocker quiet(spinBox);
		spinBox->setValue(static_cast<double>(step) / steps);
		setAmount(spinBox->value());
	});
	connect(spinBox, &QDoubleSpinBox::valueChanged, this, [this, slider](double amount) {
		const QSignalBlocker quiet(slider);
		slider->setValue(qRound(amount * steps));
		setAmount(amount);
	});

	auto *row = new QHBoxLayout;
	row->setSpacing(8);
	row->addWidget(plainLabel("强度："));
	row->addWidget(slider, 1);
	row->addWidget(spinBox);
	return row;
}

void LutStrengthDialog::setAmount(double amount)
{
	const OBSSource filter = OBSGetStrongRef(weakFilter);
	// The filter may have been deleted while the dialog is open. Changes then do nothing.
	if (!filter)
		return;
	// OBS merges this into the filter's settings, so the image path stays as it is.
	const OBSDataAutoRelease change = obs_data_create();
	obs_data_set_double(change, "clut_amount", amount);
	obs_source_update(filter, change);
}

} // namespace quelvar
