#!/usr/bin/env python3
"""Builds content/db/CommonDB.info, the game database document built into the app.

The document is hand-designed data; this script only keeps the large tables (13 bikes,
their 19-row upgrade tables, 50 missions) consistent with one another. Edit the design
tables below, run the script, and commit both this file and the document it writes.

    python3 tools/dbgen/gen_commondb.py              # rewrite content/db/CommonDB.info
    python3 tools/dbgen/gen_commondb.py --verify     # check the committed document is current
    python3 tools/dbgen/gen_commondb.py --summary    # print the economy walk-through

Grammar reminders (the loader is strict): section title lines are "#Name" with nothing
after the name, every section starts with a heading row, columns are separated by ","
with no quoting, so no text may contain a comma (only "Tip Of The Day" rows are read
whole). Lines starting with "#" end a section, so the document cannot carry comments.
"""

import argparse
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT_PATH = os.path.join(ROOT, "content", "db", "CommonDB.info")

CLASSES = ["C", "B", "A", "S", "SS"]

# ---------------------------------------------------------------------------------------
# Fixed header tables
# ---------------------------------------------------------------------------------------

BUILD = 100  # build number of the app this document is released with

GAME_INFO = ["Moto Circuit", "com.motocircuit.game", BUILD, BUILD, BUILD, "True", "False"]

GAME_CONSTANTS = [
    "motocircuit_game",  # Telegram channel
    "motocircuit.game",  # Instagram page
    "motocircuit_support",  # Telegram support contact
    "FULLTHROTTLE",  # gift code currently valid
    50,  # gift gold
    "Telegram",  # start popup channel button
    10,  # max invite count (stored only)
    30,  # invite redeem gold
]

FILL_PERCENT_PRICE = 0.05  # a full refill of oil or tyres costs 5 % of the bike's price
MONEY_PER_GOLD = 110  # reference exchange rate of the Oil packs below (stored only)

GAME_PLAY = [
    FILL_PERCENT_PRICE,
    MONEY_PER_GOLD,
    14400,  # AdRewardTime: wheel of fortune every 4 hours
    0.1,  # MoneyToXPMultiplyer (stored only)
    1.0,  # TimeToGoldMultiplyer (stored only)
    2.0,  # TimeToGoldBase (stored only)
    0.5,  # TimeToGoldPow (stored only)
    7200,  # VidGoldTime: free-gold video every 2 hours
    3,  # VidGoldAmount base (x level multiplier)
    1800,  # VidOilTime: free-oil video every 30 minutes
    400,  # VidOilAmount base (x level multiplier)
    0,  # MultiplayerOn (stored only)
    10,  # MinMultiplayerLevel
    180,  # MultiplayerTime, seconds
    20,  # UnlockGoldPerLevel
    400.0,  # GreenLightSpeed km/h: above every top speed, bots ride flat out
    190.0,  # YellowLightSpeed km/h: fast sweepers
    135.0,  # OrangeLightSpeed km/h: ordinary corners
    85.0,  # RedLightSpeed km/h: hairpins and chicanes
    5,  # ChangeEveryLvl
    50,  # MaxLevel
]

EXPERIMENTS = [
    ["first_spin_bonus", "True", "section0", "0", "0"],
    ["garage_hint_arrows", "False", "0", "0", "0"],
    ["interstitial_pacing", "True", "3", "1", "0"],
]

PUSH_SERVICE_ID = "mc-push-4f7c21a9e0b3"

# count, systems, ExclusiveAd, ADSystemDelay, IntADSystem, IntADMissionCount,
# InitGoldPerLevel, ChangeGoldPerLvl, InitADMltplyrPerLevel, ChangeADMltplyrPerLevel
AD_CONFIG = [3, "Mediation", "HouseAds", "AdMob", "False", 6.0, "Mediation", 3, 10, 1.0, 1.0, 1.0]
# Builds newer than the release (test builds): house ads first, one system only, a short
# wait and an interstitial after every race, so testers see every ad path quickly.
AD_CONFIG_B4_RELEASE = [2, "HouseAds", "Mediation", "True", 3.0, "Mediation", 1, 10, 1.0, 1.0, 1.0]

AD_SYSTEM_KEYS = [
    ["Mediation", "mc-med-app-5d21c9e0", "mc-med-rv-10a3", "mc-med-sk-10a4", "mc-med-bn-10a5", "mc-med-in-10a6"],
    ["HouseAds", "house-motocircuit", "house-rv-main", "house-sk-main", "house-bn-main", "house-in-main"],
    ["AdMob", "mc-admob-app-77e2b1", "mc-admob-rv-0301", "mc-admob-sk-0302", "mc-admob-bn-0303", "mc-admob-in-0304"],
]

DEFAULT_CLIENT = ["Rider", 0, 1500, 20, 0]

TIPS = [
    "Release the throttle before a sharp turn and open it again at the apex.",
    "Road signs warn you early: a sharp turn sign means brake now, a mild turn sign means ease off.",
    "Worn tyres cost grip and steering. Refill them in the garage before a hard race.",
    "Low engine oil costs up to a tenth of your torque. Keep the oil topped up.",
    "Finish first for three stars. Second place earns two stars and third place one.",
    "Win a mission for the first time to earn its full prize. Replays pay a smaller prize.",
    "Watch a video after a race to double your prize.",
    "Spin the wheel of fortune every few hours for gold, oil or a free refill of every bike.",
    "Each bike class has its own missions. Buy a bike of a class to race its missions.",
    "Upgrade speed for long straights, torque for quick exits, control for twisty tracks and brakes for late braking.",
    "Leaving the asphalt slows you down hard. Stay on the road, even if it means a wider line.",
    "Rewards from videos and the wheel grow with your level: every five levels they get bigger.",
    "Short of a level for a new bike? Unlock it early with gold in the shop.",
    "Tilt gently: small steering inputs keep the bike fast through long sweepers.",
]

# Title, Description (formatted with the money amount as {0}), GoldAmount, MoneyAmount,
# InitMoneyAmount (the amount without a promotion; MoneyAmount above it shows a sale badge).
OIL_PACKS = [
    ["Oil Can", "Get {0} oil for your garage", 20, 2000, 2000],
    ["Oil Jerrycan", "Get {0} oil for your garage", 60, 6600, 6600],
    ["Oil Drum", "Get {0} oil with a bonus", 150, 19800, 16500],
    ["Oil Tanker", "Get {0} oil with a big bonus", 400, 60000, 48000],
    ["Oil Refinery", "Get {0} oil with the biggest bonus", 1000, 165000, 125000],
]

# Name, Category, MinTrophy, PrizeMoney. Thresholds follow the levels where each class opens.
LEAGUES = [
    ["Rookie League", 1, 0, 0],
    ["Bronze League", 2, 500, 3000],
    ["Silver League", 3, 2250, 10000],
    ["Gold League", 4, 6000, 30000],
    ["Platinum League", 5, 12650, 75000],
    ["Diamond League", 6, 24000, 150000],
]

# Day, description, kind (1 gold, 2 money, 3 refill every bike), amount
DAILY_REWARDS = [
    ["Day 1", "Daily oil reward", 2, 500],
    ["Day 2", "Daily gold reward", 1, 5],
    ["Day 3", "Daily oil reward", 2, 1000],
    ["Day 4", "Free refill of every bike", 3, 0],
    ["Day 5", "Daily gold reward", 1, 10],
    ["Day 6", "Daily oil reward", 2, 2500],
    ["Day 7", "Weekly gold reward", 1, 25],
]

# Kind (1 gold, 2 money, 3 refill every bike), Amount before the level multiplier.
# Slice 0 is the prize of every player's first spin.
WHEEL = [
    [1, 10],
    [2, 500],
    [3, 0],
    [2, 1000],
    [1, 5],
    [2, 300],
    [1, 20],
    [2, 2000],
]

# Class, Cost (gold to enter), PrizeGold, PrizeScore
ONLINE_MISSIONS = [
    ["C", 10, 18, 40],
    ["B", 20, 36, 100],
    ["A", 40, 72, 200],
    ["S", 80, 144, 400],
    ["SS", 150, 270, 700],
]

# ---------------------------------------------------------------------------------------
# Bikes
# ---------------------------------------------------------------------------------------

# The upgrade-table section names are fixed keys of the format, in UID order.
SECTIONS = ["Suzuki", "Ducati", "Kawasaki300", "Kawasaki600", "KawasakiH2", "BMW", "Agusta",
            "Honda300", "Honda600", "Honda1000", "Aprilla", "Yamaha", "YamahaR1"]

# uid: (class, rank in class, unlock level, name, description, gold?, price,
#       top speed L0 and L5 in km/h, 0-100 km/h at L0 in seconds, brake in g at L0)
BIKE_DESIGN = {
    0: ("C", 0, 1, "Sparrow 250", "A light city bike that forgives every mistake", False, 3000, 160, 176, 6.0, 0.78),
    7: ("C", 1, 2, "Kestrel 300", "Quick to turn and cheap to run", False, 5500, 166, 183, 5.6, 0.81),
    2: ("C", 2, 3, "Arrow 300 RS", "The sharpest bike of the small class", False, 11000, 172, 190, 5.2, 0.85),
    3: ("B", 0, 5, "Marlin 600", "A friendly middleweight with a strong midrange", False, 15000, 205, 226, 4.2, 0.88),
    8: ("B", 1, 7, "Cobalt 600 S", "Revs high and loves long sweepers", False, 28000, 212, 234, 4.0, 0.91),
    11: ("B", 2, 9, "Onyx 675 R", "Three cylinders of pure track attitude", False, 42000, 220, 243, 3.8, 0.94),
    1: ("A", 0, 10, "Vortex 850", "Big twin torque for fast exits", False, 48000, 245, 270, 3.5, 0.98),
    5: ("A", 1, 12, "Meridian 900 GT", "Stable at speed and precise on the brakes", False, 72000, 252, 278, 3.4, 1.01),
    10: ("A", 2, 14, "Aurora 950 Edition", "A hand-built premium racer", True, 900, 258, 285, 3.3, 1.04),
    9: ("S", 0, 16, "Tempest 1000 RR", "A superbike built for the championship", False, 110000, 275, 303, 3.2, 1.07),
    12: ("S", 1, 19, "Falchion 1000 R", "Razor sharp and brutally fast", False, 165000, 285, 314, 3.1, 1.10),
    4: ("SS", 0, 23, "Kraken 1200 X", "A supercharged hyperbike for the bravest riders", False, 240000, 300, 330, 3.0, 1.14),
    6: ("SS", 1, 27, "Eclipse 1300 Hyper", "The rarest machine in the paddock", True, 2800, 305, 340, 2.9, 1.17),
}

LEVEL_CURVE = [0.0, 0.18, 0.37, 0.57, 0.78, 1.0]  # share of the level-5 gain reached at each level

# Intended calibration of the physics rows (see content/db/README.md):
#   MaxMotorTorque row unit ~ 0.25 m/s^2 of low-speed acceleration  -> row = 111.1 / (0-100 s)
#   BrakeTorque row unit ~ 1/15 g of braking (the default 15 ~ 1 g)  -> row = 15 * g
TORQUE_PER_ACCEL = 4.0
BRAKE_PER_G = 15.0
TORQUE_L5_GAIN = 0.20
BRAKE_L5_GAIN = 0.25

UPGRADE_SHARE_MONEY = [0.06, 0.12, 0.22, 0.38, 0.60]  # of the bike's price, levels 1..5
UPGRADE_SHARE_GOLD = [0.02, 0.04, 0.07, 0.11, 0.16]


def nice(x):
    """Rounds a price to two significant digits (5 for small gold prices)."""
    if x < 100:
        return int(max(5, 5 * round(x / 5)))
    mag = 10 ** (int(math.floor(math.log10(x))) - 1)
    return int(round(x / mag) * mag)


def lerp_levels(v0, v5, nd):
    return [round(v0 + (v5 - v0) * f, nd) for f in LEVEL_CURVE]


def display_order():
    """Shop order: by class, then by rank within the class."""
    uids = sorted(BIKE_DESIGN, key=lambda u: (CLASSES.index(BIKE_DESIGN[u][0]), BIKE_DESIGN[u][1]))
    return {uid: pos for pos, uid in enumerate(uids)}


def bike_rows():
    order = display_order()
    rows = []
    for uid in range(13):
        cls, rank, unlock, name, desc, gold, price, *_ = BIKE_DESIGN[uid]
        c = CLASSES.index(cls)
        tyre = round(0.010 + 0.0015 * c + 0.0005 * rank, 4)
        engine = round(0.007 + 0.001 * c + 0.0005 * rank, 4)
        shares = UPGRADE_SHARE_GOLD if gold else UPGRADE_SHARE_MONEY
        prices = [nice(price * s) for s in shares]
        rows.append([uid, order[uid], uid, "True", 0, cls, unlock, name, desc,
                     "True" if gold else "False", price, f"{tyre:.4f}", f"{engine:.4f}", *prices])
    return rows


UPGRADE_ROWS = ["MaxSpeed", "MaxMotorTorque", "Ply_MaxSteeringAngle", "BrakeTorque",
                "Ply_ForwardStiffness", "Ply_SideStiffness", "Ply_SkidForw", "Ply_SkidSide",
                "Ply_MinSteeringAngle", "Ply_MaxAngleSpeed", "AI_ForwardStiffness", "AI_SideStiffness",
                "AI_HandlingP", "AI_HandlingI", "AI_HandlingD", "AI_SpeedOnSharpTurn",
                "AI_WayPointForwardWeight", "AI_SkidForw", "AI_SkidSide"]


def upgrade_table(uid):
    """The 19 rows x 6 levels of one bike, as (caption, [six formatted values])."""
    cls, rank, _u, _n, _d, _g, _p, v0, v5, t100, brake_g = BIKE_DESIGN[uid]
    c = CLASSES.index(cls)
    torque0 = round(27.78 / t100 * TORQUE_PER_ACCEL, 1)
    brake0 = round(brake_g * BRAKE_PER_G, 1)
    steer0 = 14.0 + 0.6 * c + 0.2 * rank
    fwd0 = 2.20 + 0.12 * c + 0.03 * rank
    side0 = 1.80 + 0.10 * c + 0.03 * rank
    angle_speed0 = 90 + 8 * c + 2 * rank
    rows = {
        "MaxSpeed": (lerp_levels(v0, v5, 0), 0),
        "MaxMotorTorque": (lerp_levels(torque0, torque0 * (1 + TORQUE_L5_GAIN), 1), 1),
        "Ply_MaxSteeringAngle": (lerp_levels(steer0, steer0 * 1.3, 1), 1),
        "BrakeTorque": (lerp_levels(brake0, brake0 * (1 + BRAKE_L5_GAIN), 1), 1),
        "Ply_ForwardStiffness": (lerp_levels(fwd0, fwd0 + 0.40, 2), 2),
        "Ply_SideStiffness": (lerp_levels(side0, side0 + 0.40, 2), 2),
        "Ply_SkidForw": (lerp_levels(0.10, 0.12, 3), 3),
        "Ply_SkidSide": (lerp_levels(0.050, 0.060, 3), 3),
        "Ply_MinSteeringAngle": (lerp_levels(1.0, 1.4, 2), 2),
        "Ply_MaxAngleSpeed": (lerp_levels(angle_speed0, angle_speed0 + 25, 0), 0),
        "AI_ForwardStiffness": (lerp_levels(fwd0, fwd0 + 0.40, 2), 2),
        "AI_SideStiffness": (lerp_levels(side0 + 0.20, side0 + 0.60, 2), 2),
        "AI_HandlingP": (lerp_levels(10 + 0.5 * c, 13 + 0.5 * c, 1), 1),
        "AI_HandlingI": (lerp_levels(5.0, 6.0, 1), 1),
        "AI_HandlingD": (lerp_levels(5 + 0.3 * c, 6.5 + 0.3 * c, 1), 1),
        "AI_SpeedOnSharpTurn": (lerp_levels(0.50 - 0.03 * c, 0.60 - 0.03 * c, 2), 2),
        "AI_WayPointForwardWeight": (lerp_levels(0.20, 0.30, 2), 2),
        "AI_SkidForw": (lerp_levels(0.10, 0.12, 3), 3),
        "AI_SkidSide": (lerp_levels(0.050, 0.060, 3), 3),
    }
    out = []
    for caption in UPGRADE_ROWS:
        values, nd = rows[caption]
        out.append((caption, [f"{v:.{nd}f}" for v in values]))
    return out


# ---------------------------------------------------------------------------------------
# Missions
# ---------------------------------------------------------------------------------------

# Race scenes "Level 1".."Level 8": length km, width m, left corners (CL), right corners (CR)
SCENES = {
    1: (1.8, 10, 4, 5),
    2: (2.4, 12, 5, 6),
    3: (3.0, 11, 7, 4),
    4: (3.6, 14, 6, 8),
    5: (4.2, 12, 9, 7),
    6: (4.8, 15, 8, 10),
    7: (5.4, 13, 11, 9),
    8: (6.0, 16, 10, 12),
}

LEVELS = [("Amr", 4), ("Pro", 3), ("Chp", 3)]  # missions per group label within a class

MISSION_NAMES = {
    "C": ["First Throttle", "Harbor Sprint", "Old Town Loop", "Sunday Ride",
          "Dockyard Dash", "Neon Alley", "Quarry Run",
          "Copper Cup", "Lighthouse Chase", "Rookie Crown"],
    "B": ["Ridge Rookies", "Market Square", "Canal Rush", "Dust and Chrome",
          "Pine Switchbacks", "Midnight Boulevard", "Iron Bridge",
          "Silver Cup", "Storm Front", "Valley Crown"],
    "A": ["Cliffside Charge", "Desert Mirage", "Steel Mill Circuit", "Windmill Row",
          "Red Canyon", "Tunnel Vision", "Twilight Express",
          "Gold Cup", "Thunder Pass", "Summit Crown"],
    "S": ["Glass Towers", "Salt Flats Blitz", "Harbor Lights", "Volcano Road",
          "Ghost Highway", "Apex Predators", "Monsoon Mile",
          "Platinum Cup", "Eagle Ridge", "Coastal Crown"],
    "SS": ["Redline Rising", "Afterburner", "Shockwave Avenue", "Comet Trail",
           "Zero Gravity", "Hypersonic", "Edge of Night",
           "Diamond Cup", "Legends Parade", "Circuit Crown"],
}

MISSION_SCENES = {
    "C": [1, 2, 1, 3, 2, 3, 4, 3, 4, 5],
    "B": [2, 3, 4, 1, 4, 5, 2, 5, 6, 3],
    "A": [3, 4, 5, 6, 5, 6, 7, 6, 7, 4],
    "S": [4, 5, 6, 7, 6, 7, 8, 7, 8, 5],
    "SS": [5, 6, 7, 8, 7, 8, 6, 8, 7, 8],
}

# First-win prize range (money) and trophy total of each class's ten missions.
CLASS_PRIZE = {"C": (1200, 5200, 100), "B": (5000, 14000, 100), "A": (12000, 32000, 500),
               "S": (28000, 65000, 500), "SS": (55000, 120000, 1000)}
CLASS_TROPHIES = {"C": 560, "B": 1800, "A": 3800, "S": 6700, "SS": 11000}

# Bots ride the entry bike of the class in amateur races and the best one in the championship.
CLASS_BOT_BIKES = {"C": [0, 7, 2], "B": [3, 8, 11], "A": [1, 5, 10], "S": [9, 12, 12], "SS": [4, 4, 6]}

BOT_LEVELS_LOW = [0, 0, 1, 1, 1, 2, 2, 3, 3, 4]
BOT_LEVELS_HIGH = [0, 1, 1, 2, 2, 3, 3, 4, 4, 5]
BOT_COUNTS = [2, 2, 3, 3, 3, 3, 4, 4, 4, 4]
LAP_DISTANCE_KM = {"Amr": 7.0, "Pro": 9.0, "Chp": 11.0}

BOT_NAMES = [
    "Arvin Solt", "Kaveh Dorn", "Nika Vale", "Reza Toma", "Sami Kerr", "Elio Brask",
    "Mina Faro", "Dario Kest", "Lina Moro", "Omid Rask", "Tara Venn", "Hugo Pell",
    "Sara Lind", "Babak Nour", "Ivo Strand", "Yara Celt", "Milo Drax", "Parsa Zand",
    "Nora Quill", "Teo Marsh", "Dana Rook", "Arash Tavi", "Lea Brenn", "Farid Ocal",
    "Iris Kade", "Koa Wren", "Shirin Aval", "Emil Voss", "Rana Sefi", "Jonas Hale",
    "Ava Kerov", "Nima Sarem", "Zoe Artal", "Cyrus Benn", "Mara Lusk", "Pouya Daneh",
    "Vera Tolk", "Leon Faye", "Ramin Jost", "Ella Thorn",
]


def geometric(a, b, n, step):
    r = (b / a) ** (1 / (n - 1))
    return [int(round(a * r ** i / step) * step) for i in range(n)]


def linear_trophies(total, n):
    avg = total / n
    return [int(5 * round(avg * (0.6 + 0.8 * i / (n - 1)) / 5)) for i in range(n)]


def mission_rows():
    rows = []
    uid = 0
    name_pos = 0
    for c, cls in enumerate(CLASSES):
        low, high, step = CLASS_PRIZE[cls]
        prizes = geometric(low, high, 10, step)
        trophies = linear_trophies(CLASS_TROPHIES[cls], 10)
        bot_levels = BOT_LEVELS_HIGH if c >= 3 else BOT_LEVELS_LOW
        i = 0
        for group, (label, count) in enumerate(LEVELS):
            for no in range(count):
                scene = MISSION_SCENES[cls][i]
                length, width, cl, cr = SCENES[scene]
                laps = max(2, min(5, round(LAP_DISTANCE_KM[label] * (1 + 0.1 * c) / length)))
                difficulty = min(1.0, 0.70 + 0.02 * c + 0.26 * i / 9)
                prize = prizes[i]
                again = int(50 * round(prize * 0.25 / 50))
                bots = [BOT_NAMES[(name_pos + k) % len(BOT_NAMES)] for k in range(4)]
                name_pos += 3
                rows.append([uid, no, scene, "True", MISSION_NAMES[cls][i], f"{length:.1f}", f"{width:.0f}",
                             cr, cl, cls, uid - 1, label, f"{difficulty:.2f}", "Circuit", laps,
                             prize, again, trophies[i], bot_levels[i], CLASS_BOT_BIKES[cls][group],
                             BOT_COUNTS[i], *bots])
                uid += 1
                i += 1
    return rows


# ---------------------------------------------------------------------------------------
# Writing
# ---------------------------------------------------------------------------------------

def fmt(v):
    if isinstance(v, float):
        s = f"{v:.4f}".rstrip("0")
        return s + "0" if s.endswith(".") else s
    return str(v)


def section(name, heading, rows):
    lines = ["#" + name, ",".join(heading)]
    for r in rows:
        if isinstance(r, str):
            lines.append(r)
        else:
            lines.append(",".join(fmt(v) for v in r))
    return "\n".join(lines) + "\n"


def ad_config_heading(n):
    return (["Count"] + [f"ADSystem{k + 1}" for k in range(n)] +
            ["ExclusiveAd", "ADSystemDelay", "IntADSystem", "IntADMissionCount", "InitGoldPerLevel",
             "ChangeGoldPerLvl", "InitADMltplyrPerLevel", "ChangeADMltplyrPerLevel"])


def build_document():
    parts = [
        section("Game Info", ["GameName", "BundleID", "MinVersion", "RecomandedVersion", "ReleaseVersion",
                              "DebugNewerBuilds", "DebugAllBuilds"], [GAME_INFO]),
        section("Game Constants", ["TelegramChannelID", "InstagramID", "TelegramSupportID", "GiftCode",
                                   "GiftGold", "GiftChannel", "MaxInviteCount", "InviteRedeemGold"],
                [GAME_CONSTANTS]),
        section("Game Play", ["FillPercentPrice", "MoneyPerGold", "AdRewardTime", "MoneyToXPMultiplyer",
                              "TimeToGoldMultiplyer", "TimeToGoldBase", "TimeToGoldPow", "VidGoldTime",
                              "VidGoldAmount", "VidOilTime", "VidOilAmount", "MultiplayerOn",
                              "MinMultiplayerLevel", "MultiplayerTime", "UnlockGoldPerLevel",
                              "GreenLightSpeed", "YellowLightSpeed", "OrangeLightSpeed", "RedLightSpeed",
                              "ChangeEveryLvl", "MaxLevel"], [GAME_PLAY]),
        section("Experiments", ["Name", "Enabled", "Value1", "Value2", "Value3"], EXPERIMENTS),
        section("Push Notification", ["PushServiceId"], [[PUSH_SERVICE_ID]]),
        section("AD Config", ad_config_heading(AD_CONFIG[0]), [AD_CONFIG]),
        section("AD Config B4 Release", ad_config_heading(AD_CONFIG_B4_RELEASE[0]), [AD_CONFIG_B4_RELEASE]),
        section("AD System Keys", ["AdSystem", "Key", "RewardVideo", "Skippable", "Banner", "Interstitial"],
                AD_SYSTEM_KEYS),
        section("Default Client", ["Name", "Trophy", "Money", "Gold", "BikeUID"], [DEFAULT_CLIENT]),
        section("Tip Of The Day", ["Tip"], TIPS),
        section("Oil", ["Index", "Title", "Description", "GoldAmount", "MoneyAmount", "InitMoneyAmount"],
                [[i] + p for i, p in enumerate(OIL_PACKS)]),
        section("Leagues", ["Index", "Name", "Category", "MinTrophy", "PrizeMoney"],
                [[i] + lg for i, lg in enumerate(LEAGUES)]),
        section("Missions", ["UID", "No", "SceneNo", "Show", "Name", "Length", "Width", "CR", "CL", "Class",
                             "ReqUID", "Level", "Difficulty", "Kind", "LapCount", "Prize", "PrizeAgain",
                             "Score", "BotLevel", "BotUID", "BotCnt", "BotName1", "BotName2", "BotName3",
                             "BotName4"], mission_rows()),
        section("Bikes", ["UID", "No", "SprNo", "Show", "ReleaseVer", "Class", "UnlockLevel", "Name",
                          "Description", "BuyWithGold", "BuyPrice", "TyrePerKM", "EnginePerKM", "Upgrade1",
                          "Upgrade2", "Upgrade3", "Upgrade4", "Upgrade5"], bike_rows()),
        section("Daily Reward", ["Day", "RewardDescription", "RewardKind", "Prize"], DAILY_REWARDS),
        section("Wheel Of Fortune", ["Slice", "Kind", "Amount"], [[i] + w for i, w in enumerate(WHEEL)]),
        section("Online Missions", ["UID", "Class", "Cost", "PrizeGold", "PrizeScore"],
                [[i] + m for i, m in enumerate(ONLINE_MISSIONS)]),
    ]
    for uid, name in enumerate(SECTIONS):
        table = upgrade_table(uid)
        parts.append(section(name, ["Property", "Level0", "Level1", "Level2", "Level3", "Level4", "Level5"],
                             [",".join([cap] + vals) for cap, vals in table]))
    return "\n".join(parts)


# ---------------------------------------------------------------------------------------
# Checks and the economy walk-through
# ---------------------------------------------------------------------------------------

COLUMNS = {"Game Info": 7, "Game Constants": 8, "Game Play": 21, "Experiments": 5, "Push Notification": 1,
           "AD System Keys": 6, "Default Client": 5, "Oil": 6, "Leagues": 5, "Missions": 25, "Bikes": 18,
           "Daily Reward": 4, "Wheel Of Fortune": 3, "Online Missions": 5}
LOAD_ORDER = ["Game Info", "Game Constants", "Game Play", "Experiments", "Push Notification", "AD Config",
              "AD Config B4 Release", "AD System Keys", "Default Client", "Tip Of The Day", "Oil", "Leagues",
              "Missions", "Bikes", "Daily Reward", "Wheel Of Fortune", "Online Missions"]


# Column types the loader parses strictly: i int, f float, b bool, t text, - not read.
TYPES = {
    "Game Info": "ttiiibb",
    "Game Constants": "tttti-ii",
    "Game Play": "fiiffffiiiiiiiiffffii",
    "Experiments": "ttttt",
    "Push Notification": "t",
    "AD System Keys": "tttttt",
    "Default Client": "tiiii",
    "Oil": "-ttiii",
    "Leagues": "-tiii",
    "Missions": "iiibtffiititfti" + "iiiiii" + "tttt",
    "Bikes": "iiibitittbiffiiiii",
    "Daily Reward": "-tii",
    "Wheel Of Fortune": "-ii",
    "Online Missions": "itiii",
}
AD_NAMES = {"None", "Mediation", "Tapligh", "Deema", "Rayka", "AdMob", "HouseAds", "ChartBoost", "ADColony"}


def parse_typed(kind, value):
    if kind == "i":
        int(value, 10)
    elif kind == "f":
        float(value)
    elif kind == "b":
        if value.lower() not in ("true", "false"):
            raise ValueError(f"not a boolean: {value}")


def find_section(text, name):
    found, acc = False, []
    for line in text.split("\n"):
        if not line:
            continue
        if not found:
            found = line == "#" + name
        elif line.startswith("#"):
            break
        else:
            acc.append(line)
    if not found:
        raise ValueError(f"Section: {name} Not Founded!")
    data = "\n".join(acc).strip().split("\n")
    return [r.strip() for r in data[1:]]


def level_of(score):
    lv = 1
    while 25 * (lv + 1) * lv <= score:
        lv += 1
    return lv


def verify(text):
    problems = []
    if "\r" in text:
        problems.append("carriage return in document")
    for name in LOAD_ORDER + SECTIONS:
        try:
            rows = find_section(text, name)
        except ValueError as e:
            problems.append(str(e))
            continue
        if not rows:
            problems.append(f"{name}: no rows")
        for r in rows:
            cols = [c.strip() for c in r.split(",")]
            if name in COLUMNS and len(cols) != COLUMNS[name]:
                problems.append(f"{name}: {len(cols)} columns in '{r}'")
            if name in TYPES:
                for kind, value in zip(TYPES[name], cols):
                    try:
                        parse_typed(kind, value)
                    except ValueError:
                        problems.append(f"{name}: '{value}' is not of type {kind} in '{r}'")
            if name == "AD System Keys" and r.split(",")[0] not in AD_NAMES:
                problems.append(f"{name}: unknown ad system '{r.split(',')[0]}'")
            if name.startswith("AD Config"):
                n = int(cols[0])
                if len(cols) != 9 + n:
                    problems.append(f"{name}: expected {9 + n} columns")
                for k in list(range(1, n + 1)) + [n + 3]:
                    if cols[k] not in AD_NAMES:
                        problems.append(f"{name}: unknown ad system '{cols[k]}'")
                for kind, value in zip("bftiifff", cols[n + 1:]):
                    try:
                        parse_typed(kind, value)
                    except ValueError:
                        problems.append(f"{name}: '{value}' is not of type {kind}")
            if name in SECTIONS:
                if len(cols) != 7:
                    problems.append(f"{name}: {len(cols)} columns")
                for v in cols[1:]:
                    float(v)
        if name in SECTIONS and len(rows) != 19:
            problems.append(f"{name}: {len(rows)} rows, want 19")
    missions = [r.split(",") for r in find_section(text, "Missions")]
    for pos, m in enumerate(missions):
        if int(m[0]) != pos:
            problems.append(f"mission row {pos} has UID {m[0]}")
        req = int(m[10])
        if req != -1 and not 0 <= req < pos:
            problems.append(f"mission {pos} requires {req}")
        if not 1 <= int(m[20]) <= 4:
            problems.append(f"mission {pos} BotCnt {m[20]}")
    bikes = [r.split(",") for r in find_section(text, "Bikes")]
    for pos, b in enumerate(bikes):
        if int(b[0]) != pos:
            problems.append(f"bike row {pos} has UID {b[0]}")
    for m in missions:
        if bikes[int(m[19])][5] != m[9]:
            problems.append(f"mission {m[0]} bot bike class {bikes[int(m[19])][5]} is not {m[9]}")
    return problems


def summary():
    bikes = bike_rows()
    missions = mission_rows()
    print("Bikes (shop order):")
    for b in sorted(bikes, key=lambda r: r[1]):
        cur = "gold" if b[9] == "True" else "oil"
        print(f"  UID {b[0]:2} {b[5]:2} Lv {b[6]:2} {b[7]:20} {b[10]:>7} {cur:4} upgrades {b[13:]}")
    money, trophy = DEFAULT_CLIENT[2], 0
    print("\nFirst wins, class by class (money before purchases):")
    for cls in CLASSES:
        ms = [m for m in missions if m[9] == cls]
        money += sum(m[15] for m in ms)
        trophy += sum(m[17] for m in ms)
        print(f"  after {cls:2}: prizes {sum(m[15] for m in ms):>7}  cumulative money {money:>8}  "
              f"trophies {trophy:>6}  level {level_of(trophy)}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--verify", action="store_true", help="check the committed document")
    ap.add_argument("--summary", action="store_true", help="print the economy walk-through")
    ap.add_argument("--out", default=OUT_PATH)
    args = ap.parse_args()
    doc = build_document()
    if args.summary:
        summary()
        return 0
    problems = verify(doc)
    if args.verify:
        with open(args.out, encoding="utf-8", newline="") as f:
            committed = f.read()
        try:
            problems = verify(committed)
        except (ValueError, IndexError) as e:
            problems = [f"{args.out}: {e}"]
        if committed != doc:
            problems.append(f"{args.out} differs from the generator's output")
    for p in problems:
        print("problem:", p, file=sys.stderr)
    if problems:
        return 1
    if not args.verify:
        with open(args.out, "w", encoding="utf-8", newline="\n") as f:
            f.write(doc)
        print(f"wrote {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
