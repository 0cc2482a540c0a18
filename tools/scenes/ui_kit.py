"""The interface kit for the scene generators: one type scale, one palette,
and the few building blocks (panels, buttons, icons, star rows) every screen
is made of. The sizes and colours live in ui_kit.json beside this file."""
import json
import math
import os

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "ui_kit.json"), encoding="utf-8") as _f:
    KIT = json.load(_f)

PALETTE = KIT["palette"]
SCALE = KIT["type_scale_px"]


def colour(name):
    return list(PALETTE[name])


def text_size(name, depth):
    """The world size of one em of the named type size for text standing `depth` in front of the camera."""
    px = SCALE[name]
    visible = 2 * depth * math.tan(math.radians(KIT["field_of_view"]) / 2)
    return round(px * visible / KIT["screen_height_px"], 4)


def ui_shape(shape, fill, border=0.0, border_colour=None, radius=0.3, shadow=0.0, order=0):
    c = {"type": "UiShape", "shape": shape, "color": list(fill)}
    if border:
        c["border"] = border
        c["borderColor"] = list(border_colour or PALETTE["panel_border"])
    if shape in ("panel", "button"):
        c["radius"] = radius
    if shadow:
        c["shadow"] = shadow
    if order:
        c["order"] = order
    return c


def node(name, pos=(0, 0, 0), comps=None, children=None, **kw):
    o = {"name": name, "position": [round(v, 4) for v in pos]}
    o.update(kw)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def _frac(value, size):
    """A world length as the fraction of the smaller half extent the kit's shader reads."""
    return round(min(1.0, value / (min(size) / 2)), 4)


def panel(name, pos, size, depth, fill="panel", radius=0.028, border=0.004, shadow=0.02, **kw):
    """A rounded translucent panel with a thin light border and a soft shadow; lengths per unit of depth."""
    return node(name, pos, [ui_shape("panel", colour(fill), border=_frac(border * depth, size),
                                     radius=_frac(radius * depth, size), shadow=_frac(shadow * depth, size))],
                scale=[size[0], size[1], 1], **kw)


def button_face(size, depth, fill="button", z=0.0):
    """The face of a button, named BG: rounded, lit from above, with the darker lip a press sinks into."""
    return node("BG", (0, 0, z), [ui_shape("button", colour(fill), border=_frac(0.005 * depth, size),
                                          border_colour=PALETTE["button_border"], radius=_frac(0.02 * depth, size),
                                          shadow=_frac(0.01 * depth, size))], scale=[size[0], size[1], 1])


def icon(name, shape, pos, size, fill="icon", line=None, border=0.0, **kw):
    c = ui_shape(shape, colour(fill) if isinstance(fill, str) else fill, border=border,
                 border_colour=colour(line) if isinstance(line, str) else line)
    return node(name, pos, [c], scale=[size, size, 1], **kw)


def star(name, pos, size, filled, **kw):
    if filled:
        return icon(name, "star", pos, size, fill="gold", line="star_line", border=0.09, **kw)
    return icon(name, "star_empty", pos, size, fill="star_empty", line="star_empty_line", border=0.1, **kw)


def sound_button(pos, side, depth, ident):
    """The sound switch: a square button showing the speaker on or struck out (the pause component's sound mode)."""
    on, off = ident + "_on", ident + "_off"
    return node("SOUND", pos, [{"type": "Collider", "size": [side, side, 0.3]},
                               {"type": "POUSE", "AOUDIO_STOP_BUTTON": True, "IMG_ON": "#" + on, "IMG_OFF": "#" + off},
                               {"type": "UI_SCALE"}], [
        button_face((side, side), depth, z=0.05),
        icon("IMG_ON", "sound_on", (0, 0, 0), side * 0.62, id=on),
        icon("IMG_OFF", "sound_off", (0, 0, 0), side * 0.62, id=off, active=False)])


PORTRAIT_RINGS = {"girl": [1.0, 0.55, 0.75, 1], "king": PALETTE["gold"], "queen": [0.7, 0.55, 1.0, 1]}


def portrait(name, pos, size, who, **kw):
    """A character's badge: a disc ringed in the character's colour, with the plane flown."""
    return node(name, pos, children=[
        icon("DISC", "circle", (0, 0, 0.01), size, fill=[0.12, 0.2, 0.4, 1], line=PORTRAIT_RINGS[who], border=0.12),
        icon("PLANE", "plane", (0, size * 0.012, 0), size * 0.7, fill="plane", line="plane_trim")], **kw)


# The interface's words in Korean, English, Japanese and Chinese, by key; a
# label built with a key shows the text of the record's language (TALK_L).
TEXTS = {
    "hangar": ("격납고", "HANGAR", "格納庫", "机库"),
    "main": ("주력기", "Fighter", "主力機", "主战机"),
    "wing": ("보조기", "Wingman", "僚機", "僚机"),
    "upgrade": ("강화", "Upgrade", "強化", "强化"),
    "upgrade_wing": ("보조기 강화", "Upgrade wing", "僚機強化", "僚机强化"),
    "buy": ("구매", "Buy", "購入", "购买"),
    "attack": ("공격력", "Attack", "攻撃力", "攻击力"),
    "energy": ("체력", "Energy", "耐久力", "耐久"),
    "level": ("레벨", "Level", "レベル", "等级"),
    "next": ("다음", "Next", "次", "下一级"),
    "price": ("가격", "Price", "価格", "价格"),
    "coins": ("코인", "Coins", "コイン", "金币"),
    "shortage": ("코인이 부족합니다", "Not enough coins", "コインが足りません", "金币不足"),
    "ok": ("확인", "OK", "OK", "确定"),
    "to_map": ("작전 지도", "Map", "作戦マップ", "作战地图"),
    "to_hangar": ("격납고", "Hangar", "格納庫", "机库"),
    "launch": ("출격", "Launch", "出撃", "出击"),
    "settings": ("설정", "Settings", "設定", "设置"),
    "language": ("언어", "Language", "言語", "语言"),
    "cloud_save": ("클라우드에 저장", "Save to cloud", "クラウドに保存", "保存到云端"),
    "cloud_load": ("클라우드에서 불러오기", "Load from cloud", "クラウドから読込", "从云端读取"),
    "cloud_save_ask": ("클라우드에 저장할까요?", "Save to the cloud?", "クラウドに保存しますか?", "要保存到云端吗？"),
    "cloud_load_ask": ("클라우드에서 불러올까요?", "Load from the cloud?", "クラウドから読み込みますか?", "要从云端读取吗？"),
    "reload": ("저장 파일 다시 읽기", "Reload save", "セーブを再読込", "重新读取存档"),
    "yes": ("예", "Yes", "はい", "是"),
    "no": ("아니요", "No", "いいえ", "否"),
    "close": ("닫기", "Close", "閉じる", "关闭"),
    "rate": ("평가하기", "Rate us", "評価する", "评分"),
    "coming_soon": ("곧 공개됩니다!", "Coming soon!", "近日公開!", "敬请期待！"),
    "stars": ("별", "Stars", "スター", "星星"),
    "no_stars": ("별이 부족합니다", "Not enough stars", "スターが足りません", "星星不足"),
    "no_stars_need": ("필요한 별", "Stars needed", "必要なスター", "所需星星"),
    "star1": ("스테이지 클리어", "Clear the stage", "ステージクリア", "通关"),
    "star2": ("적을 하나도 놓치지 않기", "Let no enemy through", "敵を一機も逃さない", "不放过任何敌人"),
    "star2_protect": ("호위 대상을 끝까지 지키기", "Keep everyone we guard safe", "護衛対象を守り抜く", "护卫目标毫发无伤"),
    "star2_rescue": ("포로를 모두 구출하기", "Rescue every captive", "捕虜を全員救出する", "救出所有俘虏"),
    "star3": ("체력을 가득 유지하기", "Keep full energy", "耐久力を満タンに保つ", "保持满耐久"),
    "star4": ("지정 기체로 출격하기", "Fly the named plane", "指定機で出撃する", "使用指定战机"),
    "plane_needed": ("지정 기체", "Named plane", "指定機", "指定战机"),
    "page_up": ("다음 지역", "Next area", "次のエリア", "下一区域"),
    "page_down": ("이전 지역", "Prev. area", "前のエリア", "上一区域"),
    "talk": ("기체를 골라 강화하세요!", "Pick a plane and upgrade it!", "機体を選んで強化しよう!", "选好战机，升级它吧！"),
    "map_title": ("작전 지도", "MISSION MAP", "作戦マップ", "作战地图"),
    "good": ("", "", "", ""),
    "sign_in": ("로그인", "Sign in", "サインイン", "登录"),
    # the leaderboard and achievements screens
    "scores": ("순위표", "Scores", "ランキング", "排行榜"),
    "leaderboard": ("순위표", "LEADERBOARD", "ランキング", "排行榜"),
    "total_score": ("총점", "Total", "総合スコア", "总分"),
    "rank": ("순위", "Rank", "順位", "排名"),
    "stage_col": ("스테이지", "Stage", "ステージ", "关卡"),
    "best_score": ("최고 점수", "Best", "ベスト", "最高分"),
    "no_scores": ("아직 기록이 없습니다. 스테이지를 플레이하세요!", "No scores yet: fly a stage!",
                  "まだ記録がありません。ステージに挑もう!", "还没有记录，去挑战关卡吧！"),
    "sign_in_for_scores": ("로그인하면 기록이 보관됩니다", "Sign in to keep your scores",
                           "サインインすると記録が残ります", "登录后即可保存记录"),
    "achievements": ("업적", "ACHIEVEMENTS", "実績", "成就"),
    "achievements_tab": ("업적", "Achievements", "実績", "成就"),
    "ach_first_clear": ("첫 번째 클리어", "First clear", "初クリア", "首次通关"),
    "ach_second_clear": ("두 번째 클리어", "Second clear", "2回目のクリア", "第二次通关"),
    "ach_coin_collector": ("코인 수집가", "Coin collector", "コインコレクター", "金币收藏家"),
    "unlocked": ("달성", "Unlocked", "達成", "已达成"),
    "loading_stage": ("{0} 스테이지 불러오는 중...", "Loading stage {0}...", "ステージ{0}を読み込み中...", "正在载入第{0}关..."),
    "locked": ("미달성", "Locked", "未達成", "未达成"),
    "sign_out": ("로그아웃", "Sign out", "サインアウト", "退出"),
    # the stage's own panels
    "pause": ("일시 정지", "PAUSE", "ポーズ", "暂停"),
    "resume": ("계속하기", "RESUME", "再開", "继续"),
    "stage_label": ("스테이지", "STAGE", "ステージ", "关卡"),
    "sound": ("소리", "SOUND", "サウンド", "声音"),
    "touch_drag": ("터치하고 드래그", "TOUCH & DRAG", "タッチしてドラッグ", "按住拖动"),
    "mission_failed": ("임무 실패", "MISSION FAILED", "ミッション失敗", "任务失败"),
    "mission_clear": ("임무 완료", "MISSION CLEAR", "ミッションクリア", "任务完成"),
    "replay": ("다시 하기", "REPLAY", "リプレイ", "重玩"),
    "next_stage": ("다음", "NEXT", "次へ", "下一关"),
    "lobby": ("로비", "LOBBY", "ロビー", "大厅"),
    "watch": ("다시 보기", "WATCH", "再生", "回放"),
    # the clear panel's heading over the briefing it shows, which is the next stage's: {n} that stage
    "next_briefing": ("다음: 스테이지 {n}", "Next: Stage {n}", "次：ステージ{n}", "下一关：第{n}关"),
    # an end panel's payout, explained: {s} coins collected, {m} the stage's rate, {p} coins paid
    "payout_line": ("획득 {s} × {m} = 지급 {p}", "Collected {s} × {m} = {p} paid", "獲得 {s} × {m} = 支給 {p}",
                    "获得 {s} × {m} = 发放 {p}"),
    # the ending
    "ending_home": ("하늘에 다시 평화가 찾아왔다. 귀환을 환영한다, 조종사.",
                    "The skies are at peace again. Welcome home, pilot.",
                    "空に再び平和が戻った。おかえり、パイロット。",
                    "天空重归和平。欢迎回家，飞行员。"),
    "ending_end": ("끝", "THE END", "完", "完"),
    "ending_thanks": ("플레이해 주셔서 감사합니다!", "Thank you for playing!", "プレイしてくれてありがとう！", "感谢您的游玩！"),
}

# The settings panel's and the options screen's words.
TEXTS.update({
    "options": ("옵션", "Options", "オプション", "选项"),
    "back": ("뒤로", "Back", "戻る", "返回"),
    "music": ("음악", "Music", "音楽", "音乐"),
    "effects": ("효과음", "Effects", "効果音", "音效"),
    "full_screen": ("전체 화면", "Full screen", "全画面", "全屏"),
    "controls": ("조작", "Controls", "操作", "操作"),
    "change": ("변경", "Change", "変更", "更改"),
    "screen_shake": ("화면 흔들림", "Screen shake", "画面の揺れ", "屏幕震动"),
    "reduced_flashes": ("번쩍임 줄이기", "Reduced flashes", "点滅を減らす", "减少闪光"),
    "colour_safe": ("색각 배려 색상", "Colour-safe palette", "色覚に配慮した配色", "色盲友好配色"),
    "text_size": ("글자 크기", "Text size", "文字の大きさ", "文字大小"),
    "on": ("켬", "On", "オン", "开"),
    "off": ("끔", "Off", "オフ", "关"),
    "normal": ("보통", "Normal", "標準", "标准"),
    "large": ("크게", "Large", "大", "大"),
    "language_name": ("한국어", "English", "日本語", "中文"),
})


def talk_l(key, label_id):
    """The component that shows the text of `key` in the record's language on the label `label_id`."""
    k, e, j, c = TEXTS[key]
    return {"type": "TALK_L", "K_text": k, "E_text": e, "J_text": j, "C_text": c, "K_TALK_TXT": "#" + label_id}
