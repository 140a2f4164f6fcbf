#include "common/safe-name.hpp"

#include <QRegularExpression>

#include <algorithm>

namespace quelvar {

QString safeFileName(const QString &name)
{
	const QRegularExpression forbidden(R"([\x00-\x1F\x7F<>:"|?*])");
	const QRegularExpression device(R"(^(CON|PRN|AUX|NUL|CONIN\$|CONOUT\$|(COM|LPT)[0-9¹²³]) *(\.|$))",
					QRegularExpression::CaseInsensitiveOption);

	// The round trip replaces half a surrogate pair, on which no expression would match.
	QString safe = QString::fromUtf8(name.toUtf8());
	safe = safe.mid(std::max(safe.lastIndexOf('/'), safe.lastIndexOf('\\')) + 1);
	safe.replace(forbidden, "_");

	// Windows ignores these at the end of a name, which would turn ".. " into "..".
	while (safe.endsWith('.') || safe.endsWith(' '))
		safe.chop(1);
	// A leading dot hides the file from the lists, and ".temp_upload_…" would be swept away with the upload's.
	while (safe.startsWith('.'))
		safe.remove(0, 1);

	if (safe.isEmpty())
		return "未命名";
	return device.match(safe).hasMatch() ? "_" + safe : safe;
}

QString serverText(const QString &text)
{
	constexpr qsizetype longest = 300;
	return text.size() <= longest ? text : textBefore(text, longest) + "……";
}

QString textBefore(const QString &text, qsizetype end)
{
	return text.left(end > 0 && end < text.size() && text[end].isLowSurrogate() ? end - 1 : end);
}

} // namespace quelvar
