#pragma once

#include <QString>

#include <span>

// What the keys in an item are called, and the ready-made looks that the editor offers.
namespace quelvar {

// Stands for no preset and no theme.
inline constexpr char customStyleKey[] = "custom";

struct KeyLabel {
	const char *key;
	const char *label;
};

struct StreamingTextColors {
	const char *start;
	const char *end;
	const char *text;
};

struct StreamingTextColorTheme {
	const char *key;
	const char *label;
	StreamingTextColors colors;
};

struct StreamingTextPreset {
	const char *key;
	const char *label;
	const char *effect;
	StreamingTextColors colors;
	int speedInTenths;
	int fontSize;
	bool bold;
	bool stroke;
	const char *strokeColor;
	int strokeWidth;
	const char *transition;
	const char *transDir;
	int slideTime;
	int transSpeed;
	bool loop = true;
	const char *align = "center";
};

// A key that has no label is shown as it is.
QString streamingTextEffectLabel(const QString &key);
QString streamingTextTransitionLabel(const QString &key);

// In the order in which they are offered.
std::span<const StreamingTextColorTheme> streamingTextColorThemes();
std::span<const StreamingTextPreset> streamingTextPresets();

// The key of the theme that goes with the effect, or the custom key.
QString colorThemeOfEffect(const QString &effect);

// Null when no row has the key.
template <typename Row>
const Row *findByKey(std::span<const Row> rows, const QString &key)
{
	for (const Row &row : rows) {
		if (key == row.key)
			return &row;
	}
	return nullptr;
}

} // namespace quelvar
