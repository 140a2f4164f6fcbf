#pragma once

#include <QString>

class QLabel;

namespace quelvar {

inline constexpr const char *successColor = "#34C759";
inline constexpr const char *warningColor = "#FF9500";
inline constexpr const char *failureColor = "#FF3B30";
inline constexpr const char *idleColor = "#888";

// The style sheet of the settings dialog's small print. Without a colour it has the theme's.
QString smallPrint(const QString &color = {});

// Shows the text, and empties the label three seconds later.
void showTip(QLabel *label, const QString &text, const QString &color);

} // namespace quelvar
