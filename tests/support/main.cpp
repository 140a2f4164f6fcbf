/*
 * Runs all tests with the home, configuration, data and temporary folders moved into a directory
 * that is deleted at the end. The environment is prepared before QApplication starts, because Qt
 * reads it then.
 */
#include "common/module-folders.hpp"
#include "common/workers.hpp"
#include "support/qt.hpp"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace std::chrono_literals;

int main(int argc, char **argv)
{
	testing::InitGoogleMock(&argc, argv);
	// Listing the tests needs no display.
	if (GTEST_FLAG_GET(list_tests))
		return RUN_ALL_TESTS();

	// No test may touch the user's own files. Only the caches of fonts and shaders are shared.
	const QTemporaryDir sandbox;
	// Must precede the loop, which replaces the HOME that the default path is made from.
	qputenv("XDG_CACHE_HOME", qEnvironmentVariable("XDG_CACHE_HOME", QDir::homePath() + "/.cache").toUtf8());
	for (const char *variable : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
		QDir(sandbox.path()).mkdir(variable);
		qputenv(variable, sandbox.filePath(variable).toUtf8());
	}
	quelvar::setModuleFolders({sandbox.filePath("module-config"), sandbox.filePath("module-data")});

	qputenv("QT_XCB_GL_INTEGRATION", "none");
	const QApplication application(argc, argv);
	QApplication::setQuitOnLastWindowClosed(false);

	const int result = RUN_ALL_TESTS();
	quelvar::stopAllWorkers(10s);
	return result;
}
