#pragma once

#include <cstdarg>

namespace quelvar {

// Writes to OBS's log under one component's prefix.
class Log {
public:
	constexpr explicit Log(const char *prefix) : prefix(prefix) {}

	[[gnu::format(printf, 2, 3)]] void info(const char *format, ...) const;
	[[gnu::format(printf, 2, 3)]] void warning(const char *format, ...) const;
	[[gnu::format(printf, 2, 3)]] void error(const char *format, ...) const;

private:
	void write(int level, const char *format, va_list arguments) const;

	const char *prefix;
};

inline constexpr Log shellLog("[ZelqoraOBS插件] ");
inline constexpr Log lyricLog("[ZelqoraOBS插件-桌面歌词] ");
inline constexpr Log lyricCaptureLog("[ZelqoraOBS插件-歌词采集] ");
inline constexpr Log assetLog("[素材库] ");
inline constexpr Log streamTextLog("[流光字] ");
inline constexpr Log backupLog("[备份恢复] ");
inline constexpr Log oneClickDebugLog("[一键调试] ");

} // namespace quelvar
