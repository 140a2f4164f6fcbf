"""What the catalogue offers. To add an asset, add a Sample to the list at the end."""

from collections.abc import Callable
from dataclasses import dataclass, field
from functools import partial

from . import artwork, packages
from .pixel_font import pixel_font

Maker = Callable[[], bytes]


@dataclass
class Sample:
    type: str
    name: str
    make: Maker  # Like the other makers, called when the file is first asked for.
    size: int = 0  # As the catalogue states it, before the file exists.
    thumbnail: Maker | None = None
    preview: tuple[str, Maker] | None = None  # A suffix, and what makes that file.
    downloads: int = 0
    featured: bool = False
    fields: dict = field(default_factory=dict)  # Further keys of its entry, such as pluginId.


def drawn(type, name, maker, scene, size, downloads, **more):
    return Sample(type, name, partial(maker, scene), size, artwork.thumbnail(scene), downloads=downloads, **more)


def lut(name, gains, downloads):
    graded = partial(artwork.picture, "lake", *artwork.THUMBNAIL_SIZE, gains)
    preview = ".png", partial(artwork.picture, "lake", gains=gains)
    return Sample("filter", f"{name}.cube", partial(artwork.cube, gains), 15_000, graded, preview, downloads)


SAMPLES = [
    drawn("video", "落日山谷.mp4", artwork.video, "dusk", 150_000, 980, featured=True),
    drawn("video", "霓虹公路.mp4", artwork.video, "neon", 380_000, 870, featured=True),
    drawn("video", "金色光斑.mp4", artwork.video, "gold", 188_000, 760),
    drawn("video", "开播倒计时.mp4", artwork.video, "stage", 182_000, 540),
    drawn("video", "深海气泡.mp4", artwork.video, "ocean", 199_000, 330),
    drawn("image", "星空夜色.png", artwork.picture, "night", 47_000, 910, featured=True),
    drawn("image", "青山远黛.png", artwork.picture, "lake", 44_000, 720),
    drawn("image", "樱花光影.png", artwork.picture, "sakura", 70_000, 650),
    drawn("image", "大漠晨曦.png", artwork.picture, "desert", 44_000, 480),
    drawn("image", "极光网格.png", artwork.picture, "aurora", 107_000, 420),
    drawn("image", "雪岭初晴.png", artwork.picture, "snow", 43_000, 210),
    drawn("image", "喜庆舞台.png", artwork.picture, "festive", 82_000, 150),
    drawn("gift", "爱心雨.gif", artwork.gif, "hearts", 274_000, 820),
    drawn("gift", "满天星.gif", artwork.gif, "stars", 293_000, 590),
    drawn("gift", "紫色心愿.png", artwork.picture, "wishes", 85_000, 120),
    lut("暖阳", (1.3, 1.0, 0.65), 460),
    lut("冷调电影", (0.7, 0.95, 1.3), 390),
    lut("粉嫩", (1.35, 0.85, 1.1), 280),
    Sample("font", "Pixel.ttf", partial(pixel_font, "Quelvar Pixel", "像素体"), 15_000),
    Sample("config", "晚间直播间.zip", packages.config_pack, 23_000, artwork.thumbnail("dusk")),
    Sample("plugin", "示例插件.zip", packages.plugin_package, 2_400, artwork.thumbnail("stage")),
]
