"""A generated config pack and a generated plug-in package."""

import io
import json
import subprocess
import tempfile
import zipfile
from pathlib import Path

from . import artwork

# All that OBS asks of a module. It needs none of OBS's headers.
PLUGIN_SOURCE = """
void blog(int level, const char *format, ...);
void obs_module_set_pointer(void *module) {}
unsigned obs_module_ver(void) { return 28 << 24; }
_Bool obs_module_load(void) { blog(300, "[hello-plugin] version %d is loaded", VERSION); return 1; }
"""

STAGE = {
    "format_version": 1,
    "name": "晚间直播间",
    "sources": [
        {"name": "舞台背景", "type": "image_source", "settings": {"file": "{{RES}}/images/stage.png"}},
        {"name": "字幕条", "type": "color_source_v3", "settings": {"color": 0xFF301810, "width": 640, "height": 60}},
        {"name": "角标", "type": "color_source_v3", "settings": {"color": 0xFF303BFF, "width": 80, "height": 80}},
    ],
    "groups": [
        {
            "name": "舞台",
            "items": [
                {"source": "字幕条", "pos": {"x": 0, "y": 260}, "locked": True},
                {"source": "舞台背景", "crop_bottom": 40},
            ],
            "filters": [{"name": "提亮", "type": "color_filter_v2", "settings": {"brightness": 0.02}}],
            "scene_item": {"pos": {"x": 160, "y": 120}, "scale": {"x": 1.5, "y": 1.5}},
        },
        {"name": "装饰", "items": [{"source": "角标"}], "scene_item": {"pos": {"x": 1060, "y": 60}, "rot": 30}},
    ],
}


def config_pack(files=None):
    """The files are put in the pack besides."""
    picture = artwork.picture("dusk", 640, 360)
    files = {"stage/config.json": json.dumps(STAGE), "stage/resources/images/stage.png": picture, **(files or {})}
    return zip_of(files)


def plugin_module(version=1):
    """For the OBS on this machine: the module is compiled on the spot."""
    with tempfile.TemporaryDirectory() as folder:
        module = Path(folder) / "module.so"
        command = ["cc", "-shared", "-fPIC", f"-DVERSION={version}", "-o", module, "-x", "c", "-"]
        subprocess.run(command, input=PLUGIN_SOURCE, text=True, check=True)
        return module.read_bytes()


def plugin_package(version=1, helper=False, files=None, manifest=None):
    """A helper is a second copy of the module, the files are put in the package besides, and the manifest's keys
    replace those of the usual one (None removes a key)."""
    module = plugin_module(version)
    dlls = ["hello-plugin.so", "hello-helper.so"] if helper else ["hello-plugin.so"]
    usual = {
        "plugin_id": "hello-plugin",
        "name": "示例插件",
        "dlls": dlls,
        "data_folders": ["data/obs-plugins/hello-plugin"],
    }
    usual.update(manifest or {})
    return zip_of(
        {
            "plugin.json": json.dumps({key: value for key, value in usual.items() if value is not None}),
            **{dll: module for dll in dlls},
            "data/obs-plugins/hello-plugin/version.txt": str(version),
            **(files or {}),
        }
    )


def zip_of(files):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, contents in files.items():
            archive.writestr(name, contents)
    return buffer.getvalue()
