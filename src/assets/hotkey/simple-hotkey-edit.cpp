/*
 * Turns a key or mouse press in a read-only line edit into an OBS key combination and shows its
 * text. Both event handlers end in capture, which replaces the whole stored combination, so the
 * last press wins and no modifier lingers from an earlier one. Tables translate Qt's modifiers and
 * mouse buttons, while other keys go by their native virtual key code.
 */
#include "assets/hotkey/simple-hotkey-edit.hpp"

#include "assets/hotkey/item-hotkeys.hpp"

#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace quelvar {
namespace {

struct Modifier {
	Qt::Key key;
	Qt::KeyboardModifier qtFlag;
	uint32_t obsFlag;
};

constexpr Modifier modifierKeys[] = {
	{Qt::Key_Shift, Qt::ShiftModifier, INTERACT_SHIFT_KEY},
	{Qt::Key_Control, Qt::ControlModifier, INTERACT_CONTROL_KEY},
	{Qt::Key_Alt, Qt::AltModifier, INTERACT_ALT_KEY},
	{Qt::Key_Meta, Qt::MetaModifier, INTERACT_COMMAND_KEY},
};

constexpr std::pair<Qt::MouseButton, obs_key_t> mouseKeys[] = {
	{Qt::MiddleButton, OBS_KEY_MOUSE3},
	{Qt::ExtraButton1, OBS_KEY_MOUSE4},
	{Qt::ExtraButton2, OBS_KEY_MOUSE5},
};

// Enter and Escape, as the dialog itself takes them: to confirm or to cancel.
bool isDialogKey(const QKeyEvent &event)
{
	// Enter on the keypad carries the keypad flag by itself, so that is masked out. Ctrl+Enter is
	// still captured.
	if (event.key() == Qt::Key_Enter)
		return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
	return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Escape) && event.modifiers() == Qt::NoModifier;
}

} // namespace

SimpleHotkeyEdit::SimpleHotkeyEdit(QWidget *parent) : QLineEdit(parent)
{
	setReadOnly(true);
	setPlaceholderText("点击并按下按键...");
}

void SimpleHotkeyEdit::mousePressEvent(QMouseEvent *event)
{
	for (const auto &[button, key] : mouseKeys) {
		// Buttons outside the table, such as the left one, keep their usual effect in the line
		// edit.
		if (event->button() == button)
			return capture(key, event->modifiers());
	}
	QLineEdit::mousePressEvent(event);
}

void SimpleHotkeyEdit::keyPressEvent(QKeyEvent *event)
{
	// An ignored event travels on to the parent widget, which is how the dialog gets it.
	if (isDialogKey(*event))
		return event->ignore();
	if (event->isAutoRepeat())
		return;
	const bool isModifier = std::ranges::count(modifierKeys, event->key(), &Modifier::key) > 0;
	// A modifier is stored without a key, so hasKey stays false. Ctrl and then F5 captures first
	// no key, then F5 with Ctrl.
	capture(isModifier ? OBS_KEY_NONE : obs_key_from_virtual_key(static_cast<int>(event->nativeVirtualKey())),
		event->modifiers());
}

void SimpleHotkeyEdit::clearCombination()
{
	captured = {};
	clear();
}

void SimpleHotkeyEdit::capture(obs_key_t key, Qt::KeyboardModifiers modifiers)
{
	captured = {0, key};
	for (const Modifier &modifier : modifierKeys) {
		if (modifiers.testFlag(modifier.qtFlag))
			captured.modifiers |= modifier.obsFlag;
	}
	updateText();
}

void SimpleHotkeyEdit::updateText()
{
	setText(keyCombinationText(captured));
}

} // namespace quelvar
