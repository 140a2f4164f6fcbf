#include "lyrics/window-setting.hpp"

namespace quelvar {

QString WindowSetting::toPlainString() const
{
	return QString("%1:%2:%3").arg(title, className, executable);
}

QString WindowSetting::toEscapedString() const
{
	const auto escape = [](QString field) { return field.replace('#', "#22").replace(':', "#3A"); };
	return WindowSetting{escape(title), escape(className), escape(executable)}.toPlainString();
}

WindowSetting parseWindowString(const QString &text)
{
	// The title is written as it is, colons and all, but a program's file name cannot hold a colon.
	if (text.count(':') < 2)
		return {text.section(':', 0, 0), text.section(':', 1, 1)};
	return {text.section(':', 0, -3), text.section(':', -2, -2), text.section(':', -1)};
}

} // namespace quelvar
