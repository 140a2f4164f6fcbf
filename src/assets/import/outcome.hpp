#pragma once

#include <QString>

namespace quelvar {

// How a step with a package ended, and what the user is to be told, if anything. A failure is already logged.
struct [[nodiscard]] Outcome {
	bool ok = false;
	QString message;
	bool whole = true; // False when it succeeded only in part; the message then says what is missing.
};

inline Outcome success(const QString &message = {})
{
	return {true, message};
}

inline Outcome failure(const QString &message)
{
	return {false, message};
}

} // namespace quelvar
