#include "platform/file-copy.hpp"

#include <QFile>

#include <unistd.h>

namespace quelvar::platform {

bool copyFileUnlessStopped(const std::filesystem::path &from, const std::filesystem::path &to,
			   std::function<bool()> shouldStop)
{
	constexpr size_t kernelStep = 8 << 20;
	constexpr qsizetype blockSize = 64 << 10;

	QFile source(from);
	QFile target(to);
	if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
	    !target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
		return false;
	// A private file stays private.
	target.setPermissions(source.permissions() | QFile::WriteOwner);

	// The kernel declines some copies, as between two file systems. Reading on tells that from an error or the end.
	while (!shouldStop() && copy_file_range(source.handle(), nullptr, target.handle(), nullptr, kernelStep, 0) > 0)
		continue;

	QByteArray block(blockSize, Qt::Uninitialized);
	while (!shouldStop()) {
		const ssize_t size = read(source.handle(), block.data(), blockSize);
		if (size <= 0)
			return size == 0;
		if (target.write(block.constData(), size) != size)
			return false;
	}
	return false;
}

} // namespace quelvar::platform
