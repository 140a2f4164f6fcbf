#pragma once

#include <QString>

namespace quelvar {

// With one decimal and no unit.
inline QString mebibytesText(qint64 bytes)
{
	return QString::number(static_cast<double>(bytes) / 1048576, 'f', 1);
}

} // namespace quelvar
