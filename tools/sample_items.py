"""A few streaming-text items, for the demonstration and the journeys."""

import json
import os
import time

FONT = "font-family:'Noto Sans CJK SC';"


def page(head, body):
    return f'<!DOCTYPE html>\n<html><head><meta charset="utf-8">\n{head}\n</head><body>\n{body}\n</body></html>\n'


def current_form(meta, *texts):
    return page(
        f"<!-- streaming-text-meta: w=1280 h=200 {meta} -->\n"
        f"<script>var texts = {json.dumps(texts, ensure_ascii=False)};</script>",
        f'<div><span style="{FONT}">{texts[0]}</span></div>',
    )


ITEMS = {
    "动态字_欢迎.html": current_form(
        "effect=rainbow colortheme=ct_gold color1=#BF953F color2=#FCF6BA textcolor=#ffffff speed=2.5 fontsize=96 "
        "bold=bold stroke=1 strokecolor=#4a3000 strokewidth=3",
        "欢迎来到直播间",
    ),
    "幻灯片_公告.html": current_form(
        "effect=none color1=#ffffff color2=#ffffff textcolor=#ffd700 speed=3.0 fontsize=64 bold=normal "
        "transition=slide transdir=right slidetime=4000 transspeed=600 gradient=1 gradcolor=#ff6b35 graddir=90",
        "每晚八点开播",
        "点个关注不迷路",
        "感谢大家的陪伴",
    ),
    # The older form, which has only its size in the comment.
    "streaming_thanks.html": page(
        "<!-- streaming-text-meta: w=800 h=160 -->\n<style>span { animation: beat 1.5s infinite; }</style>",
        '<div class="text-container effect-heartbeat">'
        f'<span style="{FONT}font-size:80px;font-weight:bold;">感谢送出的礼物</span></div>',
    ),
}


def lay_sample_items(folder):
    """Writes them so that the library lists them in the order above."""
    folder.mkdir(parents=True, exist_ok=True)
    for minutes, (name, html) in enumerate(ITEMS.items(), 1):
        (folder / name).write_text(html, encoding="utf-8")
        written = time.time() - 60 * minutes
        os.utime(folder / name, (written, written))
