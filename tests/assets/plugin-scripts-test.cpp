#include "assets/plugins/plugin-scripts.hpp"

#include "common/files.hpp"
#include "platform/batch-script.hpp"
#include "platform/text.hpp"

#include <gtest/gtest.h>

namespace quelvar::test {
namespace {

const PluginManifest plugin = {
	.id = "a&b",
	.name = "美颜 \"Pro\" & (100%)\r\n",
	.dlls = {"meiyan-2.dll", "美 颜.dll", "", "..\\evil.dll", "obs-ffmpeg.dll"},
	.dataFolders = {"data/meiyan_1", "data/美颜 (1)", "data/obs-plugins"},
};
const ObsFolders obs = {"D:/直播 100%"};

// With the name that the program has on Windows.
std::string asBatchFile(const platform::Script &steps, const QString &ownPath)
{
	return platform::replaceAll(platform::batchScript(steps, toPath(ownPath)), "64bit\\obs\"",
				    "64bit\\obs64.exe\"");
}

std::string withCrLf(const char *text)
{
	return platform::replaceAll(text, "\n", "\r\n");
}

TEST(PluginScripts, TheInstallScriptToTheByte)
{
	const StagedPackage staged = {"C:/临时 %T%/a&b", {"data/meiyan_1"}, "E:/下载/p_plugin_extract"};
	EXPECT_EQ(asBatchFile(overwriteSteps(plugin, staged, obs), "C:/临时 %T%/install_plugin_a&b.bat"),
		  withCrLf(R"bat(@echo off
chcp 65001 >nul
set "QUELVAR_FAILED="
echo 正在覆盖安装插件: 美颜 Pro  100
echo.
echo 正在等待 OBS 完全退出...
:wait_loop
tasklist /FI "IMAGENAME eq obs64.exe" 2>NUL | find /I "obs64.exe" >NUL
if %ERRORLEVEL%==0 (
    echo OBS 仍在运行，等待中...
    timeout /t 2 /nobreak >nul
    goto wait_loop
)
echo OBS 已关闭，开始安装插件...
echo.
if not exist "D:\直播 100%%\obs-plugins\64bit" mkdir "D:\直播 100%%\obs-plugins\64bit"
if exist "C:\临时 %%T%%\a&b\meiyan-2.dll" (
    copy /y "C:\临时 %%T%%\a&b\meiyan-2.dll" "D:\直播 100%%\obs-plugins\64bit\meiyan-2.dll" >nul
    if errorlevel 1 (
        echo 安装失败: meiyan-2.dll
        set "QUELVAR_FAILED=1"
    ) else (
        echo 已安装: meiyan-2.dll
    )
) else (
    echo 警告: 未找到 meiyan-2.dll
)
if exist "C:\临时 %%T%%\a&b\data\meiyan_1" (
    xcopy /s /e /y /i "C:\临时 %%T%%\a&b\data\meiyan_1" "D:\直播 100%%\data\meiyan_1" >nul
    if errorlevel 2 (
        echo 复制目录失败: data/meiyan_1
        set "QUELVAR_FAILED=1"
    ) else (
        echo 已复制目录: data/meiyan_1
    )
)
echo.
if defined QUELVAR_FAILED (
    echo 插件 "美颜 Pro  100" 未能完成安装，失败的步骤见上。正在启动 OBS...
) else (
    echo 插件 "美颜 Pro  100" 安装完成！正在启动 OBS...
)
start "" "D:\直播 100%%\bin\64bit\obs64.exe"
timeout /t 3 /nobreak >nul
if exist "C:\临时 %%T%%\a&b" rmdir /s /q "C:\临时 %%T%%\a&b"
if exist "E:\下载\p_plugin_extract" rmdir /s /q "E:\下载\p_plugin_extract"
del /f /q "C:\临时 %%T%%\install_plugin_a&b.bat"
)bat"));
}

TEST(PluginScripts, TheUninstallScriptToTheByte)
{
	EXPECT_EQ(asBatchFile(uninstallSteps(plugin, obs), "C:/临时 %T%/uninstall_a&b.bat"), withCrLf(R"bat(@echo off
chcp 65001 >nul
set "QUELVAR_FAILED="
echo 正在等待 OBS 关闭以卸载插件: 美颜 Pro  100
echo.
:wait_loop
tasklist /FI "IMAGENAME eq obs64.exe" 2>NUL | find /I "obs64.exe" >NUL
if %ERRORLEVEL%==0 (
    echo OBS 仍在运行，等待中...
    timeout /t 2 /nobreak >nul
    goto wait_loop
)
echo OBS 已关闭，开始卸载...
echo.
if exist "D:\直播 100%%\obs-plugins\64bit\meiyan-2.dll" (
    del /f /q "D:\直播 100%%\obs-plugins\64bit\meiyan-2.dll"
    if exist "D:\直播 100%%\obs-plugins\64bit\meiyan-2.dll" (
        echo 删除失败: meiyan-2.dll
        set "QUELVAR_FAILED=1"
    ) else (
        echo 已删除: meiyan-2.dll
    )
)
if exist "D:\直播 100%%\data\meiyan_1" (
    rmdir /s /q "D:\直播 100%%\data\meiyan_1"
    if exist "D:\直播 100%%\data\meiyan_1" (
        echo 删除目录失败: data/meiyan_1
        set "QUELVAR_FAILED=1"
    ) else (
        echo 已删除目录: data/meiyan_1
    )
)
echo.
if defined QUELVAR_FAILED (
    echo 插件 "美颜 Pro  100" 未能完成卸载，失败的步骤见上。
) else (
    echo 插件 "美颜 Pro  100" 卸载完成！
)
start "" "D:\直播 100%%\bin\64bit\obs64.exe"
echo 按任意键关闭此窗口...
pause >nul
del /f /q "C:\临时 %%T%%\uninstall_a&b.bat"
)bat"));
}

} // namespace
} // namespace quelvar::test
