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
	return {text.section(':', 0, 0), text.section(':', 1, 1), text.section(':', 2)};
}

} // namespace quelvar
