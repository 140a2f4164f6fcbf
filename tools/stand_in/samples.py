"""What the catalogue offers. To add an asset, add a Sample to the list at the end."""

from collections.abc import Callable
from dataclasses import dataclass, field
from functools import partial

from . import artwork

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
]
