/*
 * Both functions put a folder macro before the path; the macro must expand to a string literal,
 * since it is joined to the slash at compile time.
 */
#include "support/places.hpp"

namespace quelvar::test {

QString sourcePath(const QString &relative)
{
	return SOURCE_FOLDER "/" + relative;
}

QString buildPath(const QString &relative)
{
	return BUILD_FOLDER "/" + relative;
}

} // namespace quelvar::test
