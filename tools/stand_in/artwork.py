"""Generated pictures, videos and LUTs. ImageMagick draws a scene, and FFmpeg sets it in motion."""

import itertools
import math
import random
import subprocess
import tempfile
from functools import partial
from pathlib import Path

# Every scene is drawn at this size, whatever the size of the picture.
WIDTH, HEIGHT = 1280, 720
THUMBNAIL_SIZE = 376, 240


def thumbnail(scene):
    """What makes the scene's picture for a card."""
    return partial(picture, scene, *THUMBNAIL_SIZE)


def picture(scene, width=WIDTH, height=HEIGHT, gains=(1, 1, 1)):
    motif, top, bottom, ink = SCENES[scene]
    scale = height / HEIGHT  # A narrower picture loses the sides.
    frame = f"translate {(width - WIDTH * scale) / 2},0 scale {scale},{scale}"
    shapes = " ".join([frame, *motif(random.Random(scene), ink)])
    grade = "{} 0 0 0 {} 0 0 0 {}".format(*gains)
    command = ["convert", "-size", f"{width}x{height}", f"gradient:{top}-{bottom}", "-draw", shapes]
    return run([*command, "-color-matrix", grade, "-depth", "8", "png:-"])


def video(scene, seconds=6):
    tone = f"sine=frequency=330:sample_rate=48000:duration={seconds},tremolo=f=2:d=0.8"
    options = ["-f", "lavfi", "-i", tone, "-vf", zoom(640, 360, 25, seconds), "-pix_fmt", "yuv420p", "-g", "25"]
    return animate(scene, "video.mp4", [*options, "-preset", "veryfast"])


def gif(scene):
    filters = zoom(320, 180, 10, 2) + ",split[frames][copy];[copy]palettegen[palette];[frames][palette]paletteuse"
    return animate(scene, "animation.gif", ["-filter_complex", filters])


def cube(gains, size=9):
    """A LUT that multiplies red, green and blue."""
    steps = [index / (size - 1) for index in range(size)]
    colours = (colour[::-1] for colour in itertools.product(steps, repeat=3))  # Red changes fastest.
    rows = (" ".join(f"{min(1, value * gain):.4f}" for value, gain in zip(colour, gains)) for colour in colours)
    return "\n".join([f"LUT_3D_SIZE {size}", *rows, ""]).encode()


def zoom(width, height, rate, seconds):
    """In and out again, so that it loops."""
    frames = rate * seconds
    centred = "x=iw/2-iw/zoom/2:y=ih/2-ih/zoom/2"
    return f"zoompan=z=1.15-0.15*cos(2*PI*on/{frames}):{centred}:d={frames}:s={width}x{height}:fps={rate}"


def animate(scene, name, options):
    with tempfile.TemporaryDirectory() as folder:
        file = Path(folder) / name
        run(["ffmpeg", "-v", "error", "-f", "png_pipe", "-i", "-", *options, file], picture(scene))
        return file.read_bytes()


def run(command, given=b""):
    # ImageMagick litters its current folder when a test that has ended takes the temporary one away.
    return subprocess.run(command, input=given, stdout=subprocess.PIPE, check=True, cwd=tempfile.gettempdir()).stdout


# The motifs. Each yields ImageMagick's drawing commands.


def paint(colour, opacity):
    return f"fill '{colour}{round(opacity * 255):02x}'"


def disc(colour, opacity, x, y, radius):
    return f"{paint(colour, opacity)} circle {x:.0f},{y:.0f} {x + radius:.1f},{y:.0f}"


def polygon(colour, opacity, points):
    return f"{paint(colour, opacity)} polygon " + " ".join(f"{x:.1f},{y:.1f}" for x, y in points)


def sky(chance, x, y):
    for _ in range(50):
        yield disc("#ffffff", chance.uniform(0.2, 0.8), chance.uniform(0, WIDTH), chance.uniform(0, 300), 2.5)
    for radius, opacity in (210, 0.08), (160, 0.12), (120, 0.18), (85, 0.95):
        yield disc("#fff3d0", opacity, x, y, radius)


def hills(chance, ink):
    yield from sky(chance, chance.uniform(300, 980), 290)
    for level in 410, 480, 550, 630:
        waves = [(chance.uniform(0, 7), length) for length in (230, 97, 41)]
        height = lambda x: level + sum(length / 5 * math.sin(x / length + phase) for phase, length in waves)
        yield polygon(ink, 0.45, [(0, HEIGHT), *((x, height(x)) for x in range(0, WIDTH + 1, 10)), (WIDTH, HEIGHT)])


def grid(chance, ink):
    yield from sky(chance, 640, 350)
    yield f"{paint('#0c0620', 1)} rectangle 0,400 {WIDTH},{HEIGHT}"
    for column in range(-14, 15):
        yield polygon(ink, 0.9, [(640 + column * 46, 400), (636 + column * 190, HEIGHT), (644 + column * 190, HEIGHT)])
    for row in range(8):
        yield f"rectangle 0,{400 + 6 * row * row} {WIDTH},{403 + 6 * row * row}"


def rays(_, ink):
    for ray in range(14):
        angles = ray * math.tau / 14, (ray + 0.5) * math.tau / 14
        yield polygon(ink, 0.2, [(640, 360), *((640 + 900 * math.cos(a), 360 + 900 * math.sin(a)) for a in angles)])
    for radius in 260, 200, 150:
        yield disc(ink, 0.3, 640, 360, radius)
    yield polygon("#ffffff", 0.95, [(640 + 110 * x, 360 + 110 * y) for x, y in STAR])


def scatter(outline, chance, ink):
    for _ in range(45):
        left, top, size = chance.uniform(0, WIDTH), chance.uniform(0, HEIGHT), chance.uniform(4, 10) ** 2
        yield polygon(ink, chance.uniform(0.1, 0.6), [(left + size * x, top + size * y) for x, y in outline])


TURN = [step * math.tau / 40 for step in range(40)]
CIRCLE = [(math.sin(a), math.cos(a)) for a in TURN]
HEART = [(math.sin(a) ** 3, (5 * math.cos(2 * a) + 2 * math.cos(3 * a) - 13 * math.cos(a)) / 16) for a in TURN]
STAR = [(math.sin(a) * reach, -math.cos(a) * reach) for a, reach in zip(TURN[::4], itertools.cycle((1, 0.45)))]

# The motif, the colours at the top and at the bottom, and the motif's own colour.
SCENES = {
    "dusk": (hills, "#3b1d70", "#ffb060", "#2a0f3d"),
    "night": (hills, "#050a2e", "#3f6fd0", "#040820"),
    "lake": (hills, "#5fa8c8", "#f2f0d0", "#14504a"),
    "desert": (hills, "#f08a5d", "#ffe9a8", "#9c3d1a"),
    "snow": (hills, "#2b6cc4", "#a8d4f5", "#ffffff"),
    "neon": (grid, "#16003c", "#ff3c96", "#ff4fd8"),
    "aurora": (grid, "#02142e", "#19e6a8", "#35f0e0"),
    "stage": (rays, "#1428a0", "#8a2be2", "#8fd8ff"),
    "festive": (rays, "#a80f1c", "#f2541b", "#ffd75e"),
    "gold": (partial(scatter, CIRCLE), "#1e0f02", "#8a4d08", "#ffd36b"),
    "ocean": (partial(scatter, CIRCLE), "#0aa6c9", "#03204f", "#c4f5ff"),
    "sakura": (partial(scatter, CIRCLE), "#ffc3d8", "#e8699b", "#ffffff"),
    "hearts": (partial(scatter, HEART), "#c4134f", "#ff8a7a", "#ffe3ea"),
    "wishes": (partial(scatter, HEART), "#2c0f66", "#a55bea", "#f3d1ff"),
    "stars": (partial(scatter, STAR), "#0d1245", "#4b2a99", "#ffe680"),
}
