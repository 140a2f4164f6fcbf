/*
 * Makes the controls of the editor's form, filled with their first values, and arranges them in
 * rows, groups and a scroll area. Choice boxes carry a key as each row's data, which selectKey and
 * currentKey use in place of the visible label. Widgets are made without a parent and get one when
 * their row's layout is set on a widget.
 */
#include "assets/text/form-controls.hpp"

#include <QFontDatabase>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace quelvar {
namespace {

// std::visit picks the overload by a cell's type, so a new alternative in Cell needs one here.
struct CellAdder {
	void operator()(QWidget *widget) const { row->addWidget(widget); }
	void operator()(const char *text) const { row->addWidget(new QLabel(text)); }
	void operator()(cell::Gap gap) const { row->addSpacing(gap.pixels); }
	void operator()(cell::Wide wide) const { row->addWidget(wide.widget, 1); }
	void operator()(cell::Stretch) const { row->addStretch(); }

	QHBoxLayout *row;
};

// QScrollArea asks for no more than about 24 lines of text, and lets itself be made narrower than its widget.
class FormScrollArea : public QScrollArea {
public:
	using QScrollArea::QScrollArea;

	// The bar's width is included even while no bar is shown, so that its appearance does not
	// squeeze the form.
	QSize sizeHint() const override { return widget()->sizeHint() + QSize(barWidth(), 2 * frameWidth()); }
	QSize minimumSizeHint() const override
	{
		// Not narrower than the form, since there is no horizontal bar, but free to shrink in
		// height.
		return {widget()->minimumSizeHint().width() + barWidth(), QScrollArea::minimumSizeHint().height()};
	}

private:
	int barWidth() const { return verticalScrollBar()->sizeHint().width(); }
};

} // namespace

void selectKey(QComboBox *box, const QString &key)
{
	if (const int row = box->findData(key); row >= 0)
		box->setCurrentIndex(row);
}

QString currentKey(const QComboBox *box)
{
	return box->currentData().toString();
}

QComboBox *makeChoiceBox(std::initializer_list<KeyLabel> choices, const QString &key)
{
	auto *box = new QComboBox;
	addChoices(box, choices);
	selectKey(box, key);
	return box;
}

QComboBox *makeFontBox(const QString &family)
{
	auto *box = new QComboBox;
	box->setEditable(true);
	box->setMaxVisibleItems(20);
	// The longest name of any installed font must not decide the dialog's width.
	box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
	box->setMinimumContentsLength(14);
	box->addItems(QFontDatabase::families());
	// The first of these that is installed wins; if none is, the box stays on its first row.
	for (const QString &wanted : {family, QString("微软雅黑"), QString("Microsoft YaHei")}) {
		if (const int row = box->findText(wanted); row >= 0) {
			box->setCurrentIndex(row);
			break;
		}
	}
	return box;
}

QSpinBox *makeSpinBox(int minimum, int maximum, int step, const QString &suffix, int value)
{
	auto *box = new QSpinBox;
	// The range must come first: a new spin box ends at 99 and would cut a value of 500 to that.
	box->setRange(minimum, maximum);
	box->setSingleStep(step);
	box->setSuffix(suffix);
	box->setValue(value);
	return box;
}

QCheckBox *makeCheckBox(const QString &text, bool checked)
{
	auto *box = new QCheckBox(text);
	box->setChecked(checked);
	return box;
}

void enableWhileChecked(QCheckBox *box, const QWidgetList &widgets)
{
	for (QWidget *widget : widgets) {
		// toggled reports only later changes, so the state at the start is set here.
		widget->setEnabled(box->isChecked());
		QObject::connect(box, &QCheckBox::toggled, widget, &QWidget::setEnabled);
	}
}

QHBoxLayout *makeRow(std::initializer_list<Cell> cells)
{
	auto *row = new QHBoxLayout;
	for (const Cell &each : cells)
		std::visit(CellAdder{row}, each);
	return row;
}

QWidget *makeRowWidget(int topMargin, std::initializer_list<Cell> cells)
{
	auto *widget = new QWidget;
	widget->setLayout(makeRow(cells));
	widget->layout()->setContentsMargins(0, topMargin, 0, 0);
	return widget;
}

QGroupBox *makeGroup(const QString &title, QLayout *layout)
{
	auto *group = new QGroupBox(title);
	group->setLayout(layout);
	// OBS's themes pad a group already; with the usual margins too, the form would not fit a 1080-line screen.
	layout->setContentsMargins(9, 2, 9, 2);
	return group;
}

QWidget *makeScrollable(QLayout *form, QWidget *parent)
{
	auto *content = new QWidget;
	content->setLayout(form);
	form->setContentsMargins(0, 0, 0, 0);

	auto *area = new FormScrollArea(parent);
	area->setFrameShape(QFrame::NoFrame);
	area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	// Lets the form take the area's full width instead of staying at its own size hint.
	area->setWidgetResizable(true);
	area->setWidget(content);
	return area;
}

} // namespace quelvar
