"""One-click debug. The password "demo" unlocks two sample configurations, and "solo" only the first."""

import io
import json
import zipfile

from .messages import Response, json_response

CANVASES = {"横屏直播": (1280, 720), "竖屏直播": (720, 1280)}
PASSWORDS = {"demo": [*CANVASES], "solo": ["横屏直播"]}
PUBLISHED = "2025-01-15T04:30:00Z"


def register(service):
    def describe(name):
        return {
            "name": name,
            "downloadUrl": service.url_of(f"/debug/{name}.zip"),
            "sizeFormatted": f"{len(make_package(name)) / 1024:.1f} KB",
            "uploadTime": PUBLISHED,
        }

    def get(request):
        if not (names := PASSWORDS.get(request.query["password"])):
            return json_response({"success": False, "message": "密码错误"})
        return json_response({"success": True, "configs": [describe(name) for name in names]})

    service.route("GET", "/quick-debug-config.php", get, action="get")
    for name in CANVASES:
        service.route("GET", f"/debug/{name}.zip", lambda _, name=name: Response(make_package(name)))


def make_package(name):
    """A backup folder from another machine, as Explorer packs it on a Chinese Windows."""
    width, height = CANVASES[name]
    metadata = {"Date": "2025-01-15T12:30:00", "Name": name, "ProfileName": name, "SceneName": name}
    files = {
        "metadata.json": json.dumps({**metadata, "Notes": "", "MediaFileCount": 1, "FontFileCount": 0}),
        f"配置/{name}/basic.ini": f"[General]\r\nName={name}\r\n\r\n[Video]\r\nBaseCX={width}\r\nBaseCY={height}\r\n",
        f"场景/{name}.json": json.dumps(make_collection(name, width, height)),
        "素材/媒体/背景.ppm": "P3 2 2 255  20 30 90  90 40 140  20 120 160  230 120 110\n",
    }
    package = io.BytesIO()
    with zipfile.ZipFile(package, "w") as archive:
        for path, contents in files.items():
            archive.writestr(GbkEntry(f"{name}/{path}"), contents, zipfile.ZIP_DEFLATED)
    return package.getvalue()


def make_collection(name, width, height):
    item = {"name": "背景", "visible": True, "align": 5, "scale": {"x": width / 2, "y": height / 2}}
    return {
        "name": name,
        "current_scene": "直播间",
        "current_program_scene": "直播间",
        "scene_order": [{"name": "直播间"}],
        "sources": [
            {"id": "image_source", "name": "背景", "settings": {"file": f"D:/备份目录/{name}/素材\\媒体\\背景.ppm"}},
            {"id": "scene", "name": "直播间", "settings": {"items": [item]}},
        ],
    }


class GbkEntry(zipfile.ZipInfo):
    """zipfile by itself writes every name that is not ASCII as flagged UTF-8."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("gbk"), self.flag_bits
