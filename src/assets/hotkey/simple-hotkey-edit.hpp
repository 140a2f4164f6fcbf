#pragma once

#include <obs.h>

#include <QLineEdit>

namespace quelvar {

// Captures one key combination: a key, or the middle or an extra mouse button, with its modifiers. Enter and
// Escape alone are left to the dialog.
class SimpleHotkeyEdit : public QLineEdit {
	Q_OBJECT

public:
	explicit SimpleHotkeyEdit(QWidget *parent = nullptr);

	obs_key_combination_t combination() const { return captured; }
	// False until something other than a modifier has been pressed.
	bool hasKey() const { return captured.key != OBS_KEY_NONE; }
	void clearCombination();

protected:
	void mousePressEvent(QMouseEvent *event) override;
	void keyPressEvent(QKeyEvent *event) override;

private:
	void capture(obs_key_t key, Qt::KeyboardModifiers modifiers);
	void updateText();

	obs_key_combination_t captured{};
};

} // namespace quelvar
