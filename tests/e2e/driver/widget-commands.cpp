#include "e2e/driver/commands.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QListWidget>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace quelvar::test {
namespace {

// A widget's id is its place here.
QList<QPointer<QWidget>> knownWidgets;

qsizetype idOf(QWidget *widget)
{
	if (!knownWidgets.contains(widget))
		knownWidgets.append(widget);
	return knownWidgets.indexOf(widget);
}

QStringList itemsOf(const QWidget *widget)
{
	QStringList items;
	for (int index = 0; index < widget->property("count").toInt(); ++index) {
		if (const auto *combo = qobject_cast<const QComboBox *>(widget))
			items.append(combo->itemText(index));
		else if (const auto *list = qobject_cast<const QListWidget *>(widget))
			items.append(list->item(index)->text());
		else if (const auto *tabs = qobject_cast<const QTabWidget *>(widget))
			items.append(tabs->tabText(index));
	}
	return items;
}

QJsonObject describe(QWidget *widget)
{
	const QPoint corner = widget->mapToGlobal(QPoint());
	// Below that, a widget no longer shows all that it holds.
	QSize leastSize = widget->minimumSizeHint();
	if (widget->hasHeightForWidth())
		leastSize.setHeight(widget->heightForWidth(widget->width()));
	QJsonObject description = {
		{"id", idOf(widget)},
		{"parent", widget->isWindow() ? -1 : idOf(widget->parentWidget())},
		{"type", QString(widget->metaObject()->className()).section("::", -1)},
		{"window", widget->window()->windowTitle()},
		{"geometry", QJsonArray{corner.x(), corner.y(), widget->width(), widget->height()}},
		{"items", QJsonArray::fromStringList(itemsOf(widget))},
		{"least", QJsonArray{leastSize.width(), leastSize.height()}},
	};
	if (widget->isWindow()) {
		const QRect frame = widget->frameGeometry(), area = widget->screen()->availableGeometry();
		description["frame"] = QJsonArray{frame.x(), frame.y(), frame.width(), frame.height()};
		description["screen"] = QJsonArray{area.x(), area.y(), area.width(), area.height()};
		description["minimum"] = QJsonArray{widget->minimumWidth(), widget->minimumHeight()};
	}
	for (const char *name : {"checked", "currentText", "enabled", "objectName", "placeholderText", "plainText",
				 "styleSheet", "text", "themeID", "title", "toolTip", "value"})
		description[name] = QJsonValue::fromVariant(widget->property(name));
	return description;
}

QJsonValue listWidgets(const QJsonObject &)
{
	QJsonArray descriptions;
	for (QWidget *window : QApplication::topLevelWidgets()) {
		for (QWidget *widget : QWidgetList{window} + window->findChildren<QWidget *>()) {
			if (widget->isVisible() && widget->window() == window)
				descriptions.append(describe(widget));
		}
	}
	return descriptions;
}

void click(QWidget *widget, const QVariant &)
{
	if (auto *button = qobject_cast<QAbstractButton *>(widget))
		return button->click();
	const QPoint centre = widget->rect().center();
	for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
		QApplication::postEvent(widget, new QMouseEvent(type, centre, widget->mapToGlobal(centre),
								Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

void select(QWidget *widget, const QVariant &index)
{
	widget->setProperty(qobject_cast<QListWidget *>(widget) ? "currentRow" : "currentIndex", index);
}

// Sets what the user edits: a field's text, a slider's value.
void enter(QWidget *widget, const QVariant &value)
{
	widget->metaObject()->userProperty().write(widget, value);
}

void close(QWidget *widget, const QVariant &)
{
	widget->window()->close();
}

// The action runs after the reply has gone, because it may open a modal dialog and not return for long.
Commands::mapped_type deferred(void (*action)(QWidget *, const QVariant &))
{
	return [action](const QJsonObject &request) {
		QWidget *widget = knownWidgets.value(request["id"].toInt());
		if (!widget || !widget->isEnabled())
			throw std::runtime_error("The widget is gone or disabled");
		QTimer::singleShot(0, widget, [=] { action(widget, request["value"].toVariant()); });
		return QJsonValue();
	};
}

} // namespace

Commands widgetCommands()
{
	return {
		{"widgets", listWidgets},   {"click", deferred(click)}, {"select", deferred(select)},
		{"enter", deferred(enter)}, {"close", deferred(close)},
	};
}

} // namespace quelvar::test
