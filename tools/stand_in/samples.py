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


def picture(name, scene, **more):
    return Sample("image", f"{name}.png", partial(artwork.picture, scene), 180_000, artwork.thumbnail(scene), **more)


SAMPLES = [
    *(picture(f"背景{number}", "dusk") for number in range(14)),
    Sample("font", "Pixel.ttf", partial(pixel_font, "Quelvar Pixel", "像素体"), 15_000),
    Sample("config", "晚间直播间.zip", packages.config_pack, 3_000, artwork.thumbnail("dusk")),
    Sample("plugin", "示例插件.zip", packages.plugin_package, 2_400, artwork.thumbnail("dusk")),
]
