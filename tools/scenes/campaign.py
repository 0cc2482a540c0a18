"""The campaign's per-stage data: themes, designated planes, the stars each
stage asks for, and the briefing lines in Korean, English, Japanese and
Chinese. lobby_scenes.py turns them into the stage-table template.

Stars. Every clear earns star 1 the first time, whatever else happens; the
other three (no enemy through, full energy, the designated plane) are earned
by flying well. So a player who has cleared stages 1 .. n-1 once holds at
least n - 1 stars, and normal stage n asks for no more than that: nobody who
plays on is ever stopped by the stars. Hard mode opens after stage 41 and
asks for what collecting pays off: hard stage 1 needs half the stars of the
normal campaign, and each later hard stage one star more than the one before,
which the first clear of that one always gives.

Index n of every table is stage n; 0 is never a stage, and entry 43 is what
follows the last stage: the flight home (the ending), whose briefing the last
stage's clear panel shows."""

STAGES = 42
ENDING_STAGE = STAGES + 1
TABLE = 52

# (first stage, last stage, theme): the stage author builds each stage in its range's theme.
THEMES = [
    (1, 6, "fields"),
    (7, 12, "desert"),
    (13, 18, "snow"),
    (19, 24, "sea"),
    (25, 30, "city"),
    (31, 36, "fortress"),
    (37, 42, "night"),
]

# The plane whose flight earns a stage's fourth star: "M" n a main plane, "S" n a wing plane. Each is one the
# hangar already offers when the stage opens, mostly the one the last few stages unlocked. Stages 10 and 18
# fly the King's plane 99 whatever was chosen (the launch shows no flame, the map hides the plane star's
# line): they name it, so the clear panel shows the plane flown, and offer three stars.
DESIGNATED = {
    1: "M1", 2: "M2", 3: "S2", 4: "S1", 5: "M1", 6: "S2",
    7: "M3", 8: "S2", 9: "M3", 10: "M99", 11: "M2", 12: "S3",
    13: "M3", 14: "S3", 15: "M4", 16: "S2", 17: "M4", 18: "M99",
    19: "M5", 20: "S4", 21: "M3", 22: "S5", 23: "M5", 24: "M7",
    25: "S5", 26: "M4", 27: "S8", 28: "M7", 29: "M8", 30: "S3",
    31: "S9", 32: "M8", 33: "M11", 34: "S9", 35: "S10", 36: "M11",
    37: "M10", 38: "S10", 39: "S11", 40: "M10", 41: "S11", 42: "M11",
}

# Who gives the briefing on the map (the stage button's face): the King at the campaign's turning points (the
# flagship, the fortress keep, the final battle), the Queen for the stages that guard people, the operator for
# the rest (the lines speak of the King in the third person).
GIRL, KING, QUEEN = 0, 1, 2
SPEAKERS = {24: KING, 36: KING, 42: KING, 6: QUEEN, 29: QUEEN, 37: QUEEN}


def speaker(n):
    return SPEAKERS.get(n, GIRL)


# Briefings: (Korean, English, Japanese, Chinese), one line per stage, short enough for two lines on the
# map's panel and three on the clear panel.
BRIEFINGS = {
    # fields and roads
    1: ("적 전차가 농로를 따라 진격 중이다. 마을에 닿기 전에 막아라!",
        "Enemy tanks are rolling down the farm roads. Stop them before the village.",
        "敵戦車が農道を進軍中。村へ到達する前に食い止めろ！",
        "敌军坦克正沿农道推进，在它们抵达村庄前将其拦下！"),
    2: ("적 전투기가 보급로를 공격하고 있다. 밀밭 상공을 장악하라!",
        "Fighters are strafing our supply road. Take back the skies over the fields.",
        "敵戦闘機が補給路を襲っている。麦畑の空を取り戻せ！",
        "敌机正在扫射补给线，夺回麦田上空的制空权！"),
    3: ("교차로를 포탑이 지키고 있다. 모두 파괴하고 길을 열어라!",
        "Gun towers guard the crossroads. Take them out and open the way.",
        "十字路を砲塔が固めている。すべて破壊して道を開け！",
        "炮塔封锁了十字路口，全部摧毁，打开通道！"),
    4: ("적 수송대가 언덕 쪽으로 이동 중이다. 탁 트인 도로에서 덮쳐라!",
        "An enemy convoy is heading for the hills. Catch it on the open road.",
        "敵の輸送隊が丘へ向かっている。開けた道で叩け！",
        "敌方车队正开往山丘，趁它还在开阔公路上时截击！"),
    5: ("헛간 사이에 거대한 무언가가 숨어 있다. 끌어내서 격추하라!",
        "Something big is hiding among the barns. Flush it out and bring it down.",
        "納屋の陰に巨大な何かが潜んでいる。引きずり出して撃墜せよ！",
        "谷仓间藏着一个庞然大物，把它逼出来击落！"),
    6: ("적 폭격기가 마지막 농장 비행장으로 접근 중이다. 끝까지 막아내라!",
        "Bombers are closing in on our last farm airfield. Hold them off!",
        "敵爆撃機が最後の農場飛行場に迫っている。なんとしても守り抜け！",
        "敌方轰炸机正逼近我们最后的农场机场，务必守住！"),
    # desert
    7: ("사막을 가로질러 적의 비밀 연료 기지를 찾아내라!",
        "Cross the desert and find the enemy's hidden fuel depot.",
        "砂漠を越え、敵の隠し燃料基地を見つけ出せ！",
        "穿越沙漠，找出敌人隐藏的燃料基地！"),
    8: ("모래 폭풍이 다가온다. 폭풍이 덮치기 전에 오아시스 기지를 공격하라!",
        "A sandstorm is coming. Hit the oasis camp before it arrives.",
        "砂嵐が迫っている。その前にオアシスの拠点を叩け！",
        "沙暴将至，趁它来临前攻下绿洲营地！"),
    9: ("사구 속에 로켓 포대가 숨어 있다. 찾아내서 침묵시켜라!",
        "Rocket batteries are dug into the dunes. Find them and silence them.",
        "砂丘にロケット砲台が潜んでいる。見つけ出して沈黙させろ！",
        "沙丘里埋伏着火箭炮阵地，找到它们，让它们闭嘴！"),
    10: ("오늘은 국왕 폐하의 전용기로 출격한다. 협곡을 무사히 건너라!",
         "Today you fly the King's own plane. Get it safely across the canyon.",
         "今日は国王陛下の専用機で出撃だ。峡谷を無事に越えろ！",
         "今天你驾驶国王的专机出击，安全飞越峡谷！"),
    11: ("적이 협곡을 통해 후퇴하고 있다. 재정비할 틈을 주지 마라!",
         "The enemy is falling back through the canyon. Don't let them regroup.",
         "敵が峡谷を抜けて退却中。態勢を立て直す隙を与えるな！",
         "敌人正经峡谷撤退，别给他们重整的机会！"),
    12: ("사막 요새가 북쪽 길을 막고 있다. 성벽을 무너뜨려라!",
         "A desert fortress blocks the road north. Break its walls.",
         "砂漠の要塞が北への道を塞いでいる。城壁を打ち砕け！",
         "沙漠要塞挡住了北上的道路，轰开它的城墙！"),
    # snow
    13: ("북쪽 설원으로 진입한다. 구름 속 적기를 경계하라!",
         "We're heading north into the snow. Watch for fighters in the clouds.",
         "北の雪原へ進入する。雲の中の敵機に警戒せよ！",
         "我们正向北方雪原进发，当心云层中的敌机！"),
    14: ("보행 병기가 얼어붙은 호수를 건너오고 있다. 얼음 위에서 막아라!",
         "Walkers are marching across the frozen lake. Stop them on the ice.",
         "歩行兵器が凍った湖を渡ってくる。氷の上で止めろ！",
         "步行机甲正穿越冰封的湖面，在冰上拦住它们！"),
    15: ("산길 곳곳에 벙커가 있다. 아군 부대가 지나갈 길을 확보하라!",
         "The mountain pass is full of bunkers. Clear a path for our troops.",
         "山道はトーチカだらけだ。味方部隊の進路を切り開け！",
         "山口遍布碉堡，为我军部队开辟通路！"),
    16: ("눈보라 속에 적의 레이더 기지가 숨어 있다. 찾아내서 무력화하라!",
         "A blizzard hides the enemy's radar station. Find it and knock it out.",
         "吹雪の中に敵のレーダー基地がある。探し出して無力化せよ！",
         "暴风雪掩护着敌方雷达站，找到并摧毁它！"),
    17: ("침엽수림 사이로 적 보급 열차가 달린다. 보급선을 끊어라!",
         "Enemy supply trains run through the pines. Cut the line.",
         "針葉樹林を敵の補給列車が走る。補給線を断て！",
         "敌方补给列车穿行于松林之间，切断这条补给线！"),
    18: ("아군 조종사들이 설원 수용소에 붙잡혀 있다. 국왕의 전용기로 구출하라!",
         "Our pilots are held in a snow camp. Fly the King's plane in and free them.",
         "味方パイロットが雪原の収容所に捕らわれている。国王専用機で救い出せ！",
         "我方飞行员被关押在雪原营地，驾驶国王专机把他们救出来！"),
    # sea and islands
    19: ("아군 함대가 군도에 도착했다. 항구 상공을 확보하라!",
         "The fleet has reached the islands. Clear the skies over the harbor.",
         "艦隊が諸島に到着した。港の上空を確保せよ！",
         "舰队已抵达群岛，确保港口上空的安全！"),
    20: ("적 포함이 아군 수송선을 노리고 있다. 먼저 격침하라!",
         "Gunboats are hunting our supply ships. Sink them first.",
         "敵砲艦が味方の輸送船を狙っている。先に沈めろ！",
         "敌方炮艇正在追猎我方运输船，抢先击沉它们！"),
    21: ("적이 암초 지대를 요새화했다. 돌파해서 먼바다로 나가라!",
         "The enemy has fortified the reef. Break through to the open sea.",
         "敵が岩礁地帯を要塞化した。突破して外洋へ出ろ！",
         "敌人在礁石区筑起了防线，突破它，冲向外海！"),
    22: ("섬들 사이로 적 건쉽이 배회하고 있다. 격추하라!",
         "A gunship is prowling between the islands. Bring it down.",
         "島々の間を敵ガンシップがうろついている。撃墜せよ！",
         "一艘敌方空中炮舰在岛屿间游弋，把它击落！"),
    23: ("바다 위로 폭풍우가 몰려온다. 저공으로 섬의 활주로를 타격하라!",
         "A storm is rolling in over the sea. Fly low and hit the island airstrip.",
         "海上に嵐が迫る。低空で島の滑走路を叩け！",
         "海上风暴将至，低空突袭岛上跑道！"),
    24: ("적 기함이 출항했다. 본토에 닿기 전에 저지하라!",
         "The enemy flagship has left port. Stop it before it reaches the mainland.",
         "敵旗艦が出港した。本土に着く前に阻止せよ！",
         "敌方旗舰已经出港，在它抵达本土前将其拦截！"),
    # city
    25: ("적의 수도에 진입했다. 옥상에서 쏟아지는 포화에 대비하라!",
         "We've reached the enemy capital. Expect heavy fire from the rooftops.",
         "敵の首都に到達した。屋上からの激しい砲火に備えろ！",
         "我们已抵达敌方首都，小心屋顶上的猛烈火力！"),
    26: ("중앙 대로에 포탑이 줄지어 있다. 지상군을 위해 길을 열어라!",
         "Turrets line the main avenue. Clear it for the ground forces.",
         "大通りに砲塔が並んでいる。地上部隊のために一掃せよ！",
         "主干道两旁布满炮塔，为地面部队清出道路！"),
    27: ("적 전투기가 시내 공항에서 이륙하고 있다. 모조리 떨어뜨려라!",
         "Fighters are taking off from the city airport. Shoot down every one.",
         "敵戦闘機が市街の空港から飛び立っている。すべて叩き落とせ！",
         "敌机正从市区机场起飞，把它们统统打下来！"),
    28: ("거대 병기가 도심을 가로막고 있다. 쓰러뜨리고 계속 전진하라!",
         "A giant war machine blocks downtown. Knock it down and press on.",
         "巨大兵器が都心を塞いでいる。倒して先へ進め！",
         "一台巨型战争机器挡住了市中心，击倒它，继续前进！"),
    29: ("시민들이 다리를 건너 피난 중이다. 다 건널 때까지 지켜내라!",
         "Civilians are fleeing over the bridge. Cover them until they're across.",
         "市民が橋を渡って避難している。渡り切るまで守り抜け！",
         "市民正经大桥撤离，在他们全部通过前守住这里！"),
    30: ("도심 한가운데에 적 사령탑이 있다. 무너뜨려라!",
         "The enemy's command tower stands in the city center. Bring it down.",
         "市街の中心に敵の司令塔がそびえる。倒壊させろ！",
         "敌方指挥塔矗立在市中心，把它摧毁！"),
    # fortress
    31: ("외곽 성문을 돌파하라. 투기장에서 무언가가 기다리고 있다.",
         "Storm the outer gate. Something is waiting for you in the arena.",
         "外門を突破せよ。闘技場で何かが待ち構えている。",
         "攻破外城门，竞技场里有东西在等着你。"),
    32: ("성벽마다 대포가 배치되어 있다. 하나씩 제거하라!",
         "Cannons cover every wall. Knock them out one by one.",
         "どの城壁にも大砲が据えられている。一つずつ潰せ！",
         "每段城墙上都架着大炮，逐一拔除！"),
    33: ("장갑 열차가 전선으로 포탄을 실어 나르고 있다. 탈선시켜라!",
         "An armored train is hauling shells to the front. Derail it.",
         "装甲列車が前線へ砲弾を運んでいる。脱線させろ！",
         "装甲列车正向前线运送炮弹，让它出轨！"),
    34: ("요새가 가진 전력을 모두 쏟아붓고 있다. 살아남아 계속 사격하라!",
         "The fortress is throwing everything it has at us. Stay alive, keep firing.",
         "要塞が全戦力を繰り出してきた。生き延びて撃ち続けろ！",
         "要塞倾巢而出，活下来，继续开火！"),
    35: ("안뜰이 연기로 뒤덮였다. 무기고를 찾아 폭파하라!",
         "Smoke covers the inner courtyard. Find the arsenal and blow it up.",
         "中庭は煙に覆われている。武器庫を見つけて爆破せよ！",
         "内院浓烟弥漫，找到军火库并将其炸毁！"),
    36: ("요새의 본성이 눈앞이다. 마지막 방어선을 무너뜨려라!",
         "The fortress keep is in sight. Tear down its last defenses.",
         "要塞の本丸が見えた。最後の守りを打ち崩せ！",
         "要塞主堡就在眼前，摧毁最后的防线！"),
    # night
    37: ("밤이 깊었다. 어둠 속에서 구조 수송기를 호위하라!",
         "Night has fallen. Escort the rescue transports through the dark.",
         "夜が来た。闇の中、救助輸送機を護衛せよ！",
         "夜幕降临，在黑暗中护送救援运输机！"),
    38: ("적 야간 전투기가 탐조등으로 사냥하고 있다. 불빛을 모두 꺼버려라!",
         "Night fighters hunt by searchlight. Put out every light.",
         "敵夜間戦闘機がサーチライトで獲物を探している。明かりを消してやれ！",
         "敌方夜间战斗机借探照灯搜寻目标，把灯光全部打灭！"),
    39: ("도시 위로 기이한 수정이 빛나고 있다. 새벽이 오기 전에 파괴하라!",
         "Strange crystals glow over the city. Destroy them before dawn.",
         "街の上空に怪しい結晶が光っている。夜明け前に破壊せよ！",
         "城市上空闪烁着诡异的水晶，在黎明前摧毁它们！"),
    40: ("적의 마지막 항공 함대가 떴다. 오늘 밤 끝장내라!",
         "The enemy's last air fleet is up. Break it tonight.",
         "敵の最後の航空艦隊が現れた。今夜ここで叩き潰せ！",
         "敌人最后的空中舰队已经升空，今晚就将其击溃！"),
    41: ("달빛 아래 적의 관문이 열렸다. 닫히기 전에 돌파하라!",
         "The enemy's gate stands open under the moon. Get through before it shuts.",
         "月明かりの下、敵の門が開いた。閉じる前に突き抜けろ！",
         "月光下，敌人的大门已经打开，在它关闭前冲过去！"),
    42: ("최후의 전투다. 적의 중추를 파괴하고 전쟁을 끝내라!",
         "This is the final battle. Destroy the enemy's core and end the war.",
         "最後の戦いだ。敵の中枢を破壊し、戦争を終わらせろ！",
         "最终决战！摧毁敌人的核心，结束这场战争！"),
    # the flight home
    43: ("전쟁은 끝났다. 이제 집으로 돌아가자.",
         "The war is over. Time to fly home.",
         "戦争は終わった。さあ、帰ろう。",
         "战争结束了。我们回家吧。"),
}


def theme_of(n):
    return next(theme for first, last, theme in THEMES if first <= n <= last)


def stars_needed(n):
    """Normal stage n: one star for each stage before it, the star its clear always gives."""
    return max(0, n - 1)


def hard_stars_needed(n):
    """Hard stage n: half the normal campaign's stars for the first, one more for each hard stage before it."""
    return STAGES * 4 // 2 + (n - 1)


def tables():
    """The stage state manager's per-stage tables, TABLE entries each, indexed by stage number."""
    main, wing = [0] * TABLE, [0] * TABLE
    for n, plane in DESIGNATED.items():
        (main if plane[0] == "M" else wing)[n] = int(plane[1:])
    this_total = [stars_needed(n) if 1 <= n <= ENDING_STAGE else 0 for n in range(TABLE)]
    hard_total = [hard_stars_needed(n) if 1 <= n <= ENDING_STAGE else 0 for n in range(TABLE)]
    texts = [[BRIEFINGS[n][lang] if n in BRIEFINGS else "" for n in range(TABLE)] for lang in range(4)]
    return {"CLEAR_PP_NUMBER": main, "MINI_CLEAR_PP_NUMBER": wing, "THIS_TOTAL_STAR": this_total,
            "H_THIS_TOTAL_STAR": hard_total, "K_text": texts[0], "E_text": texts[1], "J_text": texts[2],
            "C_text": texts[3]}
