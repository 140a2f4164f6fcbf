#pragma once

#include "support/poll.hpp"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QString>

// So that GoogleTest shows these as text.
inline void PrintTo(const QString &text, std::ostream *stream)
{
	*stream << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *stream)
{
	*stream << '"' << bytes.left(1000).toStdString() << '"';
}

namespace quelvar::test {

// Runs Qt's events, deferred deletions included, until the condition holds.
template <typename Condition>
[[nodiscard]] bool waitUntil(Condition condition, std::chrono::milliseconds limit = 30s)
{
	return pollUntil(
		[&condition] {
			QCoreApplication::processEvents();
			QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
			return condition();
		},
		limit);
}

// Only for showing that something does not happen.
inline void runEventsFor(std::chrono::milliseconds time)
{
	static_cast<void>(waitUntil([] { return false; }, time));
}

MATCHER_P(HasText, text, "")
{
	return arg.contains(text);
}

} // namespace quelvar::test
