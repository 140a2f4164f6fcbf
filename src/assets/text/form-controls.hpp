#pragma once

#include "streamtext/item-styles.hpp"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>

#include <variant>

// The pieces that the editor's form is made of. Each is owned by the layout that it is put in.
namespace quelvar {

// Leaves the box as it is when no row has the key.
void selectKey(QComboBox *box, const QString &key);
QString currentKey(const QComboBox *box);

// Appends a row for each record of a table, with the record's key as its data.
void addChoices(QComboBox *box, const auto &table)
{
	for (const auto &row : table)
		box->addItem(row.label, row.key);
}

QComboBox *makeChoiceBox(std::initializer_list<KeyLabel> choices, const QString &key);
QComboBox *makeFontBox(const QString &family);
QSpinBox *makeSpinBox(int minimum, int maximum, int step, const QString &suffix, int value);
QCheckBox *makeCheckBox(const QString &text, bool checked);

void enableWhileChecked(QCheckBox *box, const QWidgetList &widgets);

namespace cell {
struct Gap {
	int pixels;
};
struct Wide {
	QWidget *widget;
};
struct Stretch {};
} // namespace cell

// A text becomes a label.
using Cell = std::variant<QWidget *, const char *, cell::Gap, cell::Wide, cell::Stretch>;

QHBoxLayout *makeRow(std::initializer_list<Cell> cells);
// A row that can be hidden as a whole.
QWidget *makeRowWidget(int topMargin, std::initializer_list<Cell> cells);
QGroupBox *makeGroup(const QString &title, QLayout *layout);

// The form in a scroll area that asks for the room to show all of it. It is measured at once, so it needs
// the parent whose style sheet it will have.
QWidget *makeScrollable(QLayout *form, QWidget *parent);

} // namespace quelvar
