/*
 * Holds the constant tables of effect labels, transition labels, colour themes and presets, and
 * answers lookups in them. Labels are found by key, and a key without a row serves as its own
 * label, so a caller gets text to show even for a key the tables lack. Themes and presets are
 * handed out whole, as views of the tables. Effects and themes are tied together by their keys
 * alone: colorThemeOfEffect builds a theme's key from the effect's, so the two sets of names have
 * to change together.
 */
#include "streamtext/item-styles.hpp"

#include <QStringList>

namespace quelvar {
namespace {

// Keys identify a row, labels do not: "typewriter" and "printer" show the same label, so a choice
// has to be stored and compared by its key.
constexpr KeyLabel effectLabels[] = {
	{"none", "无 (纯文本)"},   {"rainbow", "七彩流光"},      {"gradient", "自定义渐变流光"},
	{"glow", "发光脉冲"},      {"neon", "霓虹闪烁"},         {"electric", "电流脉冲"},
	{"starry", "星空闪耀"},    {"neontube", "复古灯管"},     {"fluorescent", "荧光效果"},
	{"metal", "金属质感"},     {"fire", "火焰效果"},         {"burning", "燃烧效果"},
	{"glitch", "故障波纹"},    {"hologram", "全息扫描"},     {"chromatic", "RGB色散"},
	{"matrix", "黑客帝国"},    {"typewriter", "打字机效果"}, {"liquid", "液态水波"},
	{"3dfloat", "3D立体浮想"}, {"raindrop", "雨滴下落"},     {"laser", "激光聚焦"},
	{"spotlight", "焦点聚集"}, {"jelly", "果冻弹跳"},        {"heartbeat", "心跳节奏"},
	{"shake", "震动警告"},     {"breathe", "呼吸灯"},        {"smoke", "烟雾消散"},
	{"particle", "粒子消散"},  {"outline", "描边绘制"},      {"halo", "光环旋转"},
	{"pulsering", "脉冲扩散"}, {"neontoggle", "霓虹交替"},   {"colorstep", "彩色步进"},
	{"flip", "翻转卡片"},      {"wave", "波浪起伏"},         {"perspective", "透视压缩"},
	{"printer", "打字机效果"}, {"mirror", "镜像倒影"},       {"lava", "熔岩流动"},
};

// "none" has no row, so streamingTextTransitionLabel returns the key itself for it. The order here
// is free, unlike that of transitionKeys in item-settings.cpp, where a key's index is the stored
// value.
constexpr KeyLabel transitionLabels[] = {{"cut", "切换"}, {"fade", "淡出"}, {"swipe", "滑动"}, {"slide", "飞入"}};

// The colours do not identify a theme: ct_rainbow and ct_cyber hold the same three, and so do
// ct_fire and ct_phoenix. Tell themes apart by key. Colours are written as "#rrggbb", the form
// that hexToObsColor reads. Eight of the keys are also put together in colorThemeOfEffect, so
// renaming ct_metal, for example, would leave the effect "metal" pointing at a theme that is not
// in the table.
constexpr StreamingTextColorTheme themes[] = {
	{"ct_rainbow", "七彩光谱", {"#ff00ff", "#00ffff", "#ffffff"}},
	{"ct_gold", "金色奢华", {"#BF953F", "#FCF6BA", "#ffffff"}},
	{"ct_fire", "火焰红橙", {"#ff4500", "#ffd700", "#ffffff"}},
	{"ct_metal", "银色金属", {"#c0c0c0", "#708090", "#e8e8e8"}},
	{"ct_frost", "冰蓝冰霜", {"#00bfff", "#e0ffff", "#ffffff"}},
	{"ct_electric", "电光紫蓝", {"#00ffff", "#7b68ee", "#ffffff"}},
	{"ct_cyber", "赛博粉紫", {"#ff00ff", "#00ffff", "#ffffff"}},
	{"ct_emerald", "翡翠绿", {"#059669", "#34d399", "#ffffff"}},
	{"ct_sakura", "樱花粉", {"#f06292", "#fce4ec", "#ffffff"}},
	{"ct_darkgold", "暗影紫金", {"#9b30ff", "#ffd700", "#f0e68c"}},
	{"ct_bloodmoon", "血月暗红", {"#dc143c", "#8b0000", "#ffffff"}},
	{"ct_starry", "星空靛蓝", {"#6366f1", "#a5b4fc", "#e0e7ff"}},
	{"ct_diamond", "钻石银白", {"#e8e8e8", "#ffffff", "#ffffff"}},
	{"ct_aurora", "极光青绿", {"#00c9ff", "#92fe9d", "#ffffff"}},
	{"ct_ocean", "海洋深蓝", {"#0077b6", "#90e0ef", "#ffffff"}},
	{"ct_sunset", "日落橙黄", {"#ff6b35", "#ffbe0b", "#ffffff"}},
	{"ct_amethyst", "紫晶粉紫", {"#7b2ff7", "#e879f9", "#ffffff"}},
	{"ct_mint", "薄荷绿", {"#00b09b", "#96c93d", "#ffffff"}},
	{"ct_phoenix", "凤凰橙红", {"#ff4500", "#ffd700", "#ffffff"}},
	{"ct_abyss", "深渊暗紫", {"#533483", "#0f3460", "#c0c0c0"}},
	{"ct_candy", "糖果粉蓝", {"#ff6b6b", "#48dbfb", "#ffffff"}},
	{"ct_neon", "霓虹粉绿", {"#ff00ff", "#39ff14", "#ffffff"}},
	{"ct_matrix", "黑客帝国绿", {"#00ff41", "#003300", "#00ff41"}},
	{"ct_chromatic", "RGB青红", {"#00ffff", "#ff0000", "#ffffff"}},
};

// First line: key, label, effect, colours, speed, font size, bold.
// Second line: stroke, its colour and width; transition, its direction, slide time and duration.
// clang-format off
constexpr StreamingTextPreset presets[] = {
	{"p_rainbow", "七彩霓虹", "rainbow", {"#ff00ff", "#00ffff", "#ffffff"}, 30, 72, true,
	 false, "#000000", 2, "none", "left", 5000, 500},
	{"p_fire", "烈焰战神", "fire", {"#ff4500", "#ffd700", "#ffffff"}, 25, 80, true,
	 true, "#000000", 3, "none", "left", 5000, 500},
	{"p_gold", "金色传说", "rainbow", {"#ffd700", "#ff8c00", "#ffffff"}, 35, 72, true,
	 true, "#4a3000", 2, "none", "left", 5000, 500},
	{"p_metal", "钢铁银光", "metal", {"#c0c0c0", "#708090", "#e8e8e8"}, 40, 80, true,
	 true, "#333333", 2, "none", "left", 5000, 500},
	{"p_frost", "冰霜世界", "gradient", {"#00bfff", "#e0ffff", "#ffffff"}, 35, 72, true,
	 false, "#000000", 2, "none", "left", 5000, 500},
	{"p_electric", "雷电风暴", "electric", {"#00ffff", "#7b68ee", "#ffffff"}, 20, 80, true,
	 false, "#000000", 2, "none", "left", 5000, 500},
	{"p_cyber", "赛博之夜", "gradient", {"#ff00ff", "#00ffff", "#ffffff"}, 25, 72, true,
	 true, "#1a0030", 2, "fade", "left", 4000, 600},
	{"p_diamond", "钻石闪耀", "gradient", {"#ffffff", "#b9f2ff", "#ffffff"}, 30, 72, true,
	 true, "#888888", 1, "none", "left", 5000, 500},
	{"p_sakura", "樱花季节", "gradient", {"#ffb7c5", "#ff69b4", "#ffffff"}, 40, 64, false,
	 false, "#000000", 2, "fade", "left", 6000, 800},
	{"p_emerald", "翡翠传说", "gradient", {"#00ff88", "#00cc66", "#ffffff"}, 35, 72, true,
	 true, "#003322", 2, "none", "left", 5000, 500},
	{"p_darkgold", "暗影帝王", "gradient", {"#9b30ff", "#ffd700", "#f0e68c"}, 30, 80, true,
	 true, "#0a0020", 3, "none", "left", 5000, 500},
	{"p_bloodmoon", "血月降临", "gradient", {"#dc143c", "#8b0000", "#ffffff"}, 25, 80, true,
	 true, "#1a0000", 3, "fade", "left", 5000, 700},
	{"p_starry", "星空物语", "starry", {"#ffd700", "#ffffff", "#ffffff"}, 35, 72, true,
	 false, "#000000", 2, "none", "left", 5000, 500},
	{"p_neon", "霓虹酒吧", "neon", {"#ff00ff", "#39ff14", "#ffffff"}, 20, 72, true,
	 false, "#000000", 2, "none", "left", 5000, 500},
	{"p_glow", "深海幻光", "glow", {"#4169e1", "#00ffff", "#ffffff"}, 30, 72, true,
	 false, "#000000", 2, "none", "left", 5000, 500},
	{"p_aurora", "极光之夜", "gradient", {"#00c9ff", "#92fe9d", "#ffffff"}, 35, 72, true,
	 false, "#000000", 2, "fade", "left", 5000, 600},
	{"p_ocean", "深海之歌", "gradient", {"#0077b6", "#90e0ef", "#ffffff"}, 40, 72, true,
	 true, "#003366", 2, "slide", "left", 5000, 700},
	{"p_sunset", "黄昏余晖", "gradient", {"#ff6b35", "#ffbe0b", "#ffffff"}, 30, 80, true,
	 true, "#4a1500", 2, "fade", "left", 5000, 600},
	{"p_amethyst", "紫水晶语", "gradient", {"#7b2ff7", "#e879f9", "#ffffff"}, 30, 72, true,
	 false, "#000000", 2, "swipe", "right", 4000, 500},
	{"p_mint", "薄荷森林", "gradient", {"#00b09b", "#96c93d", "#ffffff"}, 35, 64, false,
	 false, "#000000", 2, "slide", "bottom", 5000, 500},
	{"p_phoenix", "涅槃凤凰", "burning", {"#ff4500", "#ffd700", "#ffffff"}, 25, 80, true,
	 true, "#2a0000", 3, "swipe", "left", 4000, 500},
	{"p_abyss", "深渊领主", "gradient", {"#533483", "#0f3460", "#c0c0c0"}, 40, 80, true,
	 true, "#000000", 3, "fade", "left", 6000, 800},
	{"p_candy", "糖果派对", "gradient", {"#ff6b6b", "#48dbfb", "#ffffff"}, 25, 72, true,
	 false, "#000000", 2, "swipe", "top", 3000, 400},
	{"p_princess", "甜心公主", "gradient", {"#ffb6c1", "#ff69b4", "#ffffff"}, 35, 64, false,
	 false, "#ffffff", 2, "fade", "left", 5000, 600},
	{"p_bubble", "粉红泡泡", "glow", {"#ffc0cb", "#ffb3d9", "#ffffff"}, 40, 64, false,
	 false, "#000000", 2, "swipe", "top", 4000, 500},
	{"p_peach", "蜜桃甜心", "gradient", {"#ffcba4", "#ff9a9e", "#ffffff"}, 30, 72, false,
	 true, "#ffffff", 1, "fade", "right", 5000, 600},
	{"p_strawberry", "草莓奶昔", "gradient", {"#ff6b81", "#ffcccc", "#ffffff"}, 30, 72, false,
	 true, "#ff6b81", 2, "slide", "left", 4000, 500},
	{"p_cotton", "棉花糖糖", "glow", {"#ffdee9", "#b5fffc", "#ffffff"}, 45, 64, false,
	 false, "#000000", 1, "fade", "left", 6000, 700},
	{"p_girlheart", "少女心事", "glow", {"#ff6b9d", "#c44569", "#ffffff"}, 40, 72, false,
	 true, "#ffffff", 2, "swipe", "right", 4000, 500},
	{"p_cherry", "樱桃小丸", "gradient", {"#eb3b5a", "#fc5c65", "#ffffff"}, 35, 64, true,
	 true, "#ffffff", 1, "fade", "left", 5000, 600},
	{"p_unicorn", "独角兽梦", "rainbow", {"#ff9ff3", "#a29bfe", "#ffffff"}, 30, 72, false,
	 false, "#000000", 2, "swipe", "top", 4000, 500},
	{"p_cake", "奶油蛋糕", "gradient", {"#ffeaa7", "#ffb8b8", "#ffffff"}, 40, 64, false,
	 true, "#ffb8b8", 1, "fade", "left", 5000, 600},
};
// clang-format on

QString labelOf(std::span<const KeyLabel> labels, const QString &key)
{
	// Null when no row has the key. Both outcomes become a QString of the caller's own, so the
	// result does not depend on the table or on the key passed in.
	const KeyLabel *row = findByKey(labels, key);
	return row ? row->label : key;
}

} // namespace

QString streamingTextEffectLabel(const QString &key)
{
	return labelOf(effectLabels, key);
}

QString streamingTextTransitionLabel(const QString &key)
{
	return labelOf(transitionLabels, key);
}

// A view, not a copy: the table has static storage, so the span stays valid for as long as the
// program runs, and the caller neither frees nor changes the rows. They come in the order in which
// they are written above.
std::span<const StreamingTextColorTheme> streamingTextColorThemes()
{
	return themes;
}

// Valid as long as the span of themes, and for the same reason. Each row is complete, even where a
// part is switched off: p_rainbow has no stroke and no transition, yet carries a stroke width of
// 2, a slide time of 5000 and a duration of 500. So test the stroke flag and the transition key
// before relying on those values. The colours are the preset's own and may differ from a theme of
// like name: p_gold starts with #ffd700, ct_gold with #BF953F.
std::span<const StreamingTextPreset> streamingTextPresets()
{
	return presets;
}

// "fire" gives "ct_fire". An effect outside the list, such as "gradient" or "none", gives
// customStyleKey, and so does an empty string. The match is exact and case-sensitive, so "Fire"
// counts as outside too.
QString colorThemeOfEffect(const QString &effect)
{
	// Each name here needs a row "ct_" plus that name in themes, because the key is built without
	// looking it up. Add the theme first when extending the list. Themes that match no effect,
	// such as ct_gold, do not belong here.
	const QStringList themed = {"rainbow", "fire", "metal", "electric", "starry", "neon", "matrix", "chromatic"};
	return themed.contains(effect) ? "ct_" + effect : QString(customStyleKey);
}

} // namespace quelvar
