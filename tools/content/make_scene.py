#!/usr/bin/env python3
"""Writes the game scene, assets/scenes/Game.json: the game manager, the cameras, the sounds and
the nineteen windows of the play screen (the larger menu windows are their own templates under
assets/Resources/ui and are placed here as copies).

    python3 tools/content/make_scene.py
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "scenes", "Game.json"))
SOUNDS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Sounds"))

GREEN = "#70877E"
PANEL = "#22335AE6"
GOLD = "#FFD84A"
# The coin counter and the round buttons of the top bar: opaque, so the scenery never shows through.
BAR = "#26304D"
BAR_BUTTON = "#46577E"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    r = {"type": "UiRect", "anchorMin": [0, 0] if stretch else list(anchor), "anchorMax": [1, 1] if stretch else list(anchor),
         "position": list(pos), "size": [0, 0] if stretch else list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def image(color="#FFFFFF", raycast=True, **extra):
    d = {"type": "Image", "color": color}
    if not raycast:
        d["raycastTarget"] = False
    d.update(extra)
    return d


def label(text, size=40, color="#FFFFFF", align="MiddleCenter", bold=True, wrap=True):
    d = {"type": "TextLabel", "text": text, "fontSize": size, "color": color, "alignment": align, "bold": bold,
         "raycastTarget": False}
    if not wrap:
        d["wrap"] = False  # one line, drawn smaller where it would not fit
    return d


def device_hint(keyboard, controller):
    """The hint's words for the mouse and keys, and for a controller (DeviceHint)."""
    return {"type": "DeviceHint", "keyboardText": keyboard, "controllerText": controller}


def icon(shape):
    return {"type": "MenuIcon", "icon": shape}


def obj(name, components, children=(), active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def canvas(name, order, children=(), extra=(), active=True):
    return obj(name, [{"type": "Canvas", "sortingOrder": order}, rect(stretch=True), *extra], children, active)


def button(name, anchor, pos, size, color, on_click=None, caption=None, caption_size=40, children=(), shape="Rounded",
           extra=(), cancel=False):
    """`cancel`: Escape and a controller's B press it while its window is the top one."""
    comps = [rect(anchor, pos, size), image(color), icon(shape), {"type": "Button"}]
    if cancel:
        comps[-1]["cancel"] = True
    if on_click:
        comps[-1]["onClick"] = on_click
    kids = list(children)
    if caption is not None:
        kids.append(obj("Caption", [rect(stretch=True), label(caption, caption_size)]))
    return obj(name, comps + list(extra), kids)


def top_controls():
    T = "/Canvases/TopControls/"
    coins = obj("Coins", [rect((0, 1), (230, -70), (360, 96)), image(BAR, raycast=False), icon("Rounded")], [
        obj("CoinIcon", [rect((0, 0.5), (50, 0), (64, 64)), image(GOLD, raycast=False), icon("Coin")]),
        obj("Amount", [rect((0, 0.5), (210, 0), (240, 80)), label("0", 52, GOLD, "MiddleLeft")]),
    ])
    pause = button("PauseButton", (1, 1), (-80, -70), (110, 110), BAR_BUTTON,
                   on_click=[{"target": "/Canvases/TopControls:TopControls", "op": "OnPauseButton"}],
                   children=[obj("Bars", [rect(stretch=True), label("II", 56)])])
    cheat = button("CheatButton", (1, 1), (-210, -70), (110, 110), BAR_BUTTON,
                   on_click=[{"target": "/Canvases/TopControls:TopControls", "op": "OnCheatButton"}],
                   caption="$", caption_size=56, extra=[{"type": "DeveloperOnly"}])
    ads = button("AdsButton", (0.5, 1), (0, -70), (300, 96), "#D9823B", caption="Free coins", caption_size=36,
                 on_click=[{"target": T + "AdsButton:WindowSwitch", "op": "Show"}],
                 extra=[{"type": "WindowSwitch", "_window": "/Canvases/AskRewarded"}])
    ads["active"] = False
    speed = obj("Speed", [rect((0, 1), (520, -70), (200, 60)), label("", 30, "#FFFFFFA0")])
    return canvas("TopControls", 20, [coins, pause, cheat, ads, speed], extra=[{
        "type": "TopControls", "_menuPause": "/Canvases/PauseMenu", "_menuCheat": "/Canvases/CheatMenu",
        "_gameManager": "/GameManager:GameManager", "speedText": T + "Speed:TextLabel", "pauseButton": T + "PauseButton",
        "cheatButton": T + "CheatButton", "adsButton": T + "AdsButton", "playerCoinsAmount": T + "Coins/Amount:TextLabel"}])


def marker(name):
    """The red dot on a bottom-bar button when something there can be bought; it pulses as it appears."""
    return obj(name, [rect((1, 1), (-12, -12), (34, 34)), image("#E84A4A", raycast=False), icon("Circle"),
                      {"type": "PumpIcon"}], active=False)


def bottom_controls():
    B = "/Canvases/BottomControls/"
    t = "/Canvases/BottomControls:BottomControls"
    vehicles = button("VehicleButton", (0, 0), (170, 110), (260, 130), "#3C7DD9",
                      on_click=[{"target": t, "op": "OnTransportButton"}], caption="Vehicles", children=[marker("Available")])
    levels = button("LevelButton", (0, 0), (460, 110), (260, 130), "#3C7DD9",
                    on_click=[{"target": t, "op": "OnLevelButton"}], caption="Levels", children=[marker("Available")])
    pose = button("NextPoseButton", (0, 0), (750, 110), (260, 130), "#5A6E8C",
                  on_click=[{"target": t, "op": "OnNextPoseButton"}], caption="Pose  \u25b6")
    return canvas("BottomControls", 5, [vehicles, levels, pose], extra=[{
        "type": "BottomControls", "_gameManager": "/GameManager:GameManager", "_poseNextButton": B + "NextPoseButton",
        "availableVehicleSignal": B + "VehicleButton/Available", "availableLevelSignal": B + "LevelButton/Available"}])


def fire_canvas():
    # The charge ring swings between scale 3 and about 3.44 while it fills (a long hold drifts a
    # little further); at 3.6 its outer edge meets the button's 120 × 120 box, so it never leaves it.
    ring = round(120 / 3.6, 2)
    bar = obj("RadialFillBar", [rect((0.5, 0.5), (0, 0), (ring, ring)),
                                image("#E75B5B", raycast=False, imageType="Filled", fillMethod="Radial360", fillAmount=0,
                                      fillOrigin=2)])
    fire = obj("FireButton", [rect((1, 0), (-200, 200), (120, 120)), image("#FFFFFF00"),
                              {"type": "Button"},
                              {"type": "FireButton", "_gameManager": "/GameManager:GameManager",
                               "_textOnFireButton": "/Canvases/Fire/FireButton/Caption:TextLabel",
                               "_aboveFireText": "/Canvases/Fire/Hint",
                               "_radialFillBar": "/Canvases/Fire/FireButton/RadialFillBar"}],
               [obj("Ring", [rect((0.5, 0.5), (0, 0), (120, 120)), image("#00000070", raycast=False), icon("Circle")]),
                obj("Face", [rect((0.5, 0.5), (0, 0), (72, 72)), image("#FFFFFF26", raycast=False), icon("Circle")]),
                bar,
                obj("Caption", [rect((0.5, 0.5), (0, 0), (72, 60)), label("Start", 21)])])
    fire["scale"] = [2.5, 2.5, 1]
    hint = obj("Hint", [rect((1, 0), (-480, 420), (900, 60)),
                        label("Hold Space or the mouse button, let go to launch", 34, "#FFFFFFD0", "MiddleRight", bold=False,
                              wrap=False),
                        device_hint("Hold Space or the mouse button, let go to launch", "Hold A, let go to launch")])
    return canvas("Fire", 6, [fire, hint], extra=[{"type": "FireCanvas", "_gameManager": "/GameManager:GameManager",
                                                    "_fireButton": "/Canvases/Fire/FireButton:FireButton"}])


def statistic_menu():
    S = "/Canvases/StatisticMenu/"
    rows = [("Strong hits", "StrongHits"), ("Fractures", "Fractures"), ("Air time, s", "AirTime"),
            ("Flips", "Flips"), ("Vehicle breakings", "VehicleBreakings")]
    kids = [obj("Title", [rect((0.5, 1), (0, -80), (700, 100)), label("Push results", 60)])]
    def record_mark(anchor, pos):
        """The badge that says the push beat the level's record; the window shows it only then."""
        return obj("NewRecord", [rect(anchor, pos, (150, 44)), image(GOLD, raycast=False), icon("Rounded")],
                   [obj("Text", [rect(stretch=True), label("Record!", 26, "#1B2438")])], active=False)
    with_record = ("Fractures", "AirTime", "Flips")
    for i, (caption, name) in enumerate(rows):
        y = -190 - i * 78
        kids.append(obj(name, [rect((0.5, 1), (0, y), (760, 70))], [
            obj("Caption", [rect((0, 0.5), (230, 0), (460, 70)), label(caption, 40, "#D8E2F0", "MiddleLeft", False)]),
            obj("Value", [rect((1, 0.5), (-130, 0), (240, 70)), label("0", 44, "#FFFFFF", "MiddleRight")]),
        ] + ([record_mark((0, 0.5), (420, 0))] if name in with_record else [])))
    kids.append(obj("Sum", [rect((0.5, 1), (0, -620), (760, 90)), image("#00000050", raycast=False), icon("Rounded")], [
        obj("CoinIcon", [rect((0, 0.5), (70, 0), (64, 64)), image(GOLD, raycast=False), icon("Coin")]),
        obj("Value", [rect((0.5, 0.5), (40, 0), (500, 80)), label("0", 60, GOLD)]),
        record_mark((1, 0.5), (-95, 0)),
    ]))
    close = button("CloseButton", (0.5, 0), (0, 110), (340, 120), GREEN,
                   on_click=[{"target": "/Canvases/StatisticMenu:StatisticMenu", "op": "OnCloseButton"}], caption="Again", cancel=True,
                   children=[obj("Key", [rect((0.5, 0), (0, -30), (340, 40)), label("R", 28, "#FFFFFFB0", bold=False),
                                       {"type": "DeviceHint", "keyboardText": "R", "controllerText": "A or Y",
                                        "hideOncePushed": False}])])
    x2 = button("X2Button", (0.5, 0), (180, 110), (340, 120), "#D9823B",
                on_click=[{"target": "/Canvases/StatisticMenu:StatisticMenu", "op": "OnRewardedAdsX2ButtonClick"}],
                caption="   x2", children=[obj("VideoIcon", [rect((0, 0.5), (60, 0), (60, 60)), image("#FFFFFF", raycast=False),
                                                             icon("ArrowRight"), {"type": "Animator", "graph": "PulseIcon"}])])
    x2["active"] = False
    # Watch the push again; the window shows it only where a recording of the push is kept.
    watch = button("ReplayButton", (1, 1), (-105, -80), (160, 76), "#3B6FD9",
                   on_click=[{"target": "/Canvases/StatisticMenu:StatisticMenu", "op": "OnReplayButton"}],
                   caption="Replay", caption_size=30)
    panel = obj("Panel", [rect((0.5, 0.5), (0, 0), (900, 920)), image(PANEL), icon("Rounded")], kids + [close, x2, watch])
    backdrop = obj("Backdrop", [rect(stretch=True), image("#00000090")])
    again = {"type": "QuickRestart", "_statisticMenu": "/Canvases/StatisticMenu:StatisticMenu", "keys": ["R"]}
    return canvas("StatisticMenu", 35, [backdrop, panel], extra=[again, {
        "type": "StatisticMenu", "_animatorX2icon": S + "Panel/X2Button/VideoIcon:Animator",
        "_analyticsStats": "/AnalyticsReporter:AnalyticsStats",
        "_gameManager": "/GameManager:GameManager", "_fireButton": "/Canvases/Fire/FireButton:FireButton",
        "_closeButton": S + "Panel/CloseButton", "_x2Button": S + "Panel/X2Button",
        "StrongHitsAmount": S + "Panel/StrongHits/Value:TextLabel", "BoneBreakingsAmount": S + "Panel/Fractures/Value:TextLabel",
        "TimeOnAir": S + "Panel/AirTime/Value:TextLabel", "FlipsAmount": S + "Panel/Flips/Value:TextLabel",
        "VehicleBreakingsAmount": S + "Panel/VehicleBreakings/Value:TextLabel", "SumCoins": S + "Panel/Sum/Value:TextLabel",
        "_newRecordCoins": S + "Panel/Sum/NewRecord", "_newRecordAirTime": S + "Panel/AirTime/NewRecord",
        "_newRecordFractures": S + "Panel/Fractures/NewRecord", "_newRecordFlips": S + "Panel/Flips/NewRecord",
        "_replayButton": S + "Panel/ReplayButton"}])


def replays_menu():
    """The kept replays, a page of rows at a time, each to watch or delete."""
    R = "/Canvases/ReplaysMenu/"
    t = "/Canvases/ReplaysMenu:ReplaysMenu"
    rows = []
    for i in range(5):
        rows.append(obj("Row%d" % i, [rect((0.5, 1), (0, -200 - i * 128), (1240, 110)), image("#00000040", raycast=False),
                                      icon("Rounded")], [
            obj("Text", [rect((0, 0.5), (440, 0), (840, 90)), label("", 28, "#FFFFFF", "MiddleLeft", False)]),
            button("Watch", (1, 0.5), (-300, 0), (200, 84), "#3B6FD9", on_click=[{"target": t, "op": "Watch", "arg": i}],
                   caption="Watch", caption_size=32),
            button("Delete", (1, 0.5), (-95, 0), (180, 84), "#877870", on_click=[{"target": t, "op": "Delete", "arg": i}],
                   caption="Delete", caption_size=32),
        ]))
    panel = obj("Panel", [rect((0.5, 0.5), (0, 0), (1400, 940)), image(PANEL), icon("Rounded")], [
        obj("Title", [rect((0.5, 1), (0, -80), (700, 100)), label("Replays", 60)]),
        obj("Empty", [rect((0.5, 0.5), (0, 40), (1100, 120)), label("No pushes kept yet: every push you finish is kept here", 34,
                                                                     "#D8E2F0", bold=False)]),
        *rows,
        button("Previous", (0.5, 0), (-420, 90), (110, 90), "#3B6FD9", on_click=[{"target": t, "op": "PreviousPage"}],
               caption="<", caption_size=44),
        obj("Page", [rect((0.5, 0), (-250, 90), (200, 60)), label("1 / 1", 32, "#D8E2F0", bold=False)]),
        button("Next", (0.5, 0), (-80, 90), (110, 90), "#3B6FD9", on_click=[{"target": t, "op": "NextPage"}],
               caption=">", caption_size=44),
        button("Back", (0.5, 0), (300, 90), (300, 100), GREEN, on_click=[{"target": t, "op": "Close"}], caption="Back",
               cancel=True),
    ])
    backdrop = obj("Backdrop", [rect(stretch=True), image("#000000A0")])
    return canvas("ReplaysMenu", 48, [backdrop, panel], active=False, extra=[{
        "type": "ReplaysMenu", "rows": [R + "Panel/Row%d" % i for i in range(5)],
        "pageLabel": R + "Panel/Page:TextLabel", "emptyText": R + "Panel/Empty:TextLabel",
        "previousButton": R + "Panel/Previous", "nextButton": R + "Panel/Next"}])


def fill_bar():
    return canvas("FillBar", 7, [obj("Frame", [rect((0.5, 1), (0, -190), (620, 54)), image("#00000080", raycast=False), icon("Rounded")], [
        obj("Fill", [rect(stretch=True), image("#FFB030", raycast=False, imageType="Filled", fillMethod="Horizontal", fillAmount=1)])])],
        extra=[{"type": "FillBarCanvas", "_fillBarImage": "/Canvases/FillBar/Frame/Fill:Image"}])


# ---------------------------------------------------------------- advertising, offers, daily reward

# A short squash and stretch for the offer buttons, fired by RewardedMenuAnimator.
BOUNCE = {
    "parameters": {"Bouncing": "trigger"},
    "entry": "Idle",
    "states": {
        "Idle": {},
        "Bounce": {"length": 0.5, "loop": False, "tracks": [
            {"path": "", "property": "localScale",
             "keys": [[0, [1, 1]], [0.12, [1.18, 0.86]], [0.25, [0.9, 1.14]], [0.38, [1.05, 0.96]], [0.5, [1, 1]]]}]},
    },
    "transitions": [
        {"from": "*", "to": "Bounce", "when": {"Bouncing": True}, "toSelf": True},
        {"from": "Bounce", "to": "Idle", "exitTime": 1},
    ],
}


def dialog(size, children):
    """The backdrop and the centred panel every offer window uses."""
    return [obj("Backdrop", [rect(stretch=True), image("#000000B3")]),
            obj("Dialog", [rect((0.5, 0.5), (0, 0), size), image(PANEL), icon("Rounded")], children)]


def ads_interstitial():
    """The countdown 3, 2, 1 in front of an interstitial."""
    A = "/Canvases/AdsInterstitial/"
    background = obj("Background", [rect(stretch=True), image("#000000C8")], [
        obj("Caption", [rect((0.5, 0.5), (0, 250), (900, 90)), label("Advertisement in", 56, "#D8E2F0", bold=False)])],
        active=False)
    circle = obj("Circle", [rect((0.5, 0.5), (0, -20), (300, 300)),
                            image(GOLD, raycast=False, imageType="Filled", fillMethod="Radial360", fillAmount=1),
                            icon("Circle")], active=False)
    number = obj("Number", [rect((0.5, 0.5), (0, -20), (300, 300)), label("3", 150, "#22335A")], active=False)
    return canvas("AdsInterstitial", 90, [background, circle, number], extra=[{
        "type": "CountdownShow", "_background": A + "Background", "_circle": A + "Circle", "_text": A + "Number"}])


def rewarded_button():
    """The gift button of the top bar: opens the gift offer and bounces now and then."""
    R = "/Canvases/RewardedButton/"
    gift = button("GiftButton", (1, 1), (-340, -70), (110, 110), "#3FAF6B",
                  on_click=[{"target": R + "GiftButton:WindowSwitch", "op": "Show"}],
                  children=[obj("Coin", [rect((0.5, 0.5), (0, 8), (58, 58)), image(GOLD, raycast=False), icon("Coin")]),
                            obj("Caption", [rect((0.5, 0), (0, 18), (110, 30)), label("Gift", 26)])],
                  extra=[{"type": "WindowSwitch", "_window": "/Canvases/SequencedRewarded"},
                         {"type": "Animator", "graph": BOUNCE},
                         {"type": "RewardedMenuAnimator", "_animator": R + "GiftButton:Animator"}])
    return canvas("RewardedButton", 21, [gift])


def ask_rewarded():
    """The ads question behind the top bar's offer button."""
    t = "/Canvases/AskRewarded:AskRewardedMenu"
    return canvas("AskRewarded", 45, dialog((1040, 560), [
        obj("Question", [rect((0.5, 0.5), (0, 90), (900, 240)), label("", 54)]),
        button("Yes", (0.5, 0.5), (-190, -170), (320, 120), "#D9823B", on_click=[{"target": t, "op": "OnYesButtonPressed"}],
               caption="Watch"),
        button("No", (0.5, 0.5), (190, -170), (320, 120), GREEN, on_click=[{"target": t, "op": "OnNoButtonPressed"}],
               caption="No, thanks", cancel=True),
    ]), extra=[{"type": "AskRewardedMenu", "_gameManager": "/GameManager:GameManager",
                "watchingAdsQuestionText": "/Canvases/AskRewarded/Dialog/Question:TextLabel"}])


def sequenced_rewarded():
    """The gift offer: a prize that doubles with every second purchase."""
    t = "/Canvases/SequencedRewarded:SequencedRewarded"
    return canvas("SequencedRewarded", 46, dialog((1040, 600), [
        obj("Coin", [rect((0.5, 0.5), (0, 190), (110, 110)), image(GOLD, raycast=False), icon("Coin")]),
        obj("Header", [rect((0.5, 0.5), (0, 30), (920, 200)), label("", 52)]),
        button("Yes", (0.5, 0.5), (-190, -190), (320, 120), "#D9823B", on_click=[{"target": t, "op": "OnYes"}],
               caption="Watch"),
        button("Back", (0.5, 0.5), (190, -190), (320, 120), GREEN, on_click=[{"target": t, "op": "OnBack"}],
               caption="Back", cancel=True),
    ]), extra=[{"type": "SequencedRewarded", "_gameManager": "/GameManager:GameManager",
                "HeaderText": "/Canvases/SequencedRewarded/Dialog/Header:TextLabel"}])


DAYS = 8


def daily_reward():
    """One button per day of the series; only today's can be pressed."""
    D = "/Canvases/DailyReward/Dialog/"
    days = []
    for i in range(DAYS):
        x = -405 + (i % 4) * 270
        y = 90 if i < 4 else -180
        d = D + "Day%d" % i
        days.append(obj("Day%d" % i, [
            rect((0.5, 0.5), (x, y), (240, 240)), image("#3C4F78"), icon("Rounded"),
            {"type": "Button", "interactable": False, "disabledColor": [1, 1, 1, 1],
             "onClick": [{"target": "/Canvases/DailyReward:DailyRewardMenu", "op": "OnTakeReward"}]},
            {"type": "ButtonDailyRewardData", "DailyButton": d + ":Button", "ButtonImage": d + ":Image",
             "IconLock": d + "/Lock", "PriceText": d + "/Price:TextLabel"}], [
            obj("Title", [rect((0.5, 1), (0, -40), (220, 60)), label("Day %d" % (i + 1), 38)]),
            obj("Price", [rect((0.5, 0), (0, 44), (220, 60)), label("", 44, GOLD)]),
            obj("Lock", [rect((0.5, 0.5), (0, 0), (70, 70)), image("#FFFFFFB0", raycast=False), icon("Lock")]),
        ]))
    close = button("Close", (0.5, 0.5), (0, -390), (320, 110), GREEN,
                   on_click=[{"target": "/GameManager:DailyRewardSystem", "op": "ShowDailyRewardWindow", "arg": False}],
                   caption="Later", cancel=True)
    title = obj("Title", [rect((0.5, 0.5), (0, 330), (1000, 100)), label("Daily reward", 64)])
    return canvas("DailyReward", 55, dialog((1200, 960), [title] + days + [close]), extra=[{
        "type": "DailyRewardMenu", "_gameManager": "/GameManager:GameManager",
        "DailyRewardSystem": "/GameManager:DailyRewardSystem",
        "_buttonDailyRewardDatas": [D + "Day%d:ButtonDailyRewardData" % i for i in range(DAYS)],
        "_readyReward": "#4E8A5A", "_currentReward": "#D9823B"}])


def notice():
    """The line that names the file a screenshot or a clip went to: in the top bar, between the coin
    counter and the gift button, so it never covers a window's title."""
    box = obj("Box", [rect((0.5, 1), (0, -70), (1060, 70)), image("#000000B0", raycast=False), icon("Rounded")], [
        obj("Text", [rect(stretch=True), label("", 32, "#FFFFFF", bold=False)])], active=False)
    return canvas("Notice", 95, [box])


def developer_overlay():
    """Developer runs only: the frame-time overlay (F3), the level picture (F10) and the 60 fps setting."""
    overlay = obj("Overlay", [rect(stretch=True), {"type": "FPSOverlay", "raycastTarget": False},
                              {"type": "DeveloperTools", "screenShotKey": "F10"}, {"type": "FPS60"}])
    return canvas("Developer", 99, [overlay])


def ads_object():
    """The advertisement services; the game manager switches it on exactly when ads are enabled."""
    return {"name": "Ads", "components": [
        {"type": "AdsManager", "AdsInterstitial": "/Ads:AdsInterstitial", "AdsRewarded": "/Ads:AdsRewarded"},
        {"type": "AdsInterstitial"},
        {"type": "AdsRewarded"},
        {"type": "InterstitialSchedule", "_pushesBetweenAds": 4, "_quietSecondsAfterStart": 180},
        {"type": "HouseAdPresenter"}]}


def services_object():
    """Cloud start and the start-up internet check (its addresses are the setting services.internet.addresses)."""
    return {"name": "Services", "components": [
        {"type": "InitializeServices", "environment": "production"},
        {"type": "InternetAccess"},
        {"type": "ConnectionTest", "_gameManager": "/GameManager:GameManager"},
        {"type": "PingTest"}]}


def vehicle_buttons():
    V = "/Canvases/VehicleButtons/"

    def hold(name, comp, keys, anchor, pos, angle, hint):
        arrow = obj("Arrow", [rect(stretch=True), image("#FFFFFF", raycast=False), icon("ArrowRight")])
        if angle:
            arrow["angle"] = angle
        b = button(name, anchor, pos, (210, 210), "#FFFFFF38", shape="Circle",
                   children=[arrow, obj("Keys", [rect((0.5, 0), (0, -24), (240, 40)), label(hint, 26, "#FFFFFFB0", bold=False)])],
                   extra=[{"type": comp, "keys": keys}])
        return b

    buttons = [
        hold("Back", "VehicleBackButton", ["Left", "A"], (0, 0), (170, 340), 180, "\u2190 / A"),
        hold("Forward", "VehicleForwardButton", ["Right", "D"], (0, 0), (420, 340), 0, "\u2192 / D"),
        hold("TurnLeft", "VehicleTurnLeftButton", ["Up", "W"], (1, 0), (-190, 580), 90, "\u2191 / W"),
        hold("TurnRight", "VehicleTurnRightButton", ["Down", "S"], (1, 0), (-190, 300), -90, "\u2193 / S"),
    ]
    hint = obj("Hint", [rect((0.5, 1), (0, -200), (1100, 60)),
                        label("Arrow keys or A/D drive, W/S tilt; the first press starts", 34, "#FFFFFFD0", wrap=False),
                        device_hint("Arrow keys or A/D drive, W/S tilt; the first press starts",
                                    "D-pad or left stick to drive and tilt; the first press starts")])
    return canvas("VehicleButtons", 6, [*buttons, hint], extra=[{
        "type": "VehicleCanvas", "vehicleBackButton": V + "Back:VehicleBackButton",
        "vehicleForwardButton": V + "Forward:VehicleForwardButton",
        "vehicleTurnLeftButton": V + "TurnLeft:VehicleTurnLeftButton",
        "vehicleTurnRightButton": V + "TurnRight:VehicleTurnRightButton", "aboveText": V + "Hint"},
        {"type": "StepAside", "launchedAlpha": 0.35}])


def joystick():
    J = "/Canvases/Joystick/"
    knob = obj("Handle", [rect((0.5, 0.5), (0, 0), (130, 130)), image("#FFFFFFD0", raycast=False), icon("Circle")])
    base = obj("Base", [rect((1, 0), (-300, 300), (300, 300)), image("#FFFFFF30", raycast=False), icon("Circle")], [
        obj("Ring", [rect((0.5, 0.5), (0, 0), (250, 250)), image("#FFFFFF20", raycast=False), icon("Circle")]), knob])
    hint = obj("Hint", [rect((1, 0), (-300, 520), (560, 60)), label("Drag with the mouse to fly", 32, "#FFFFFFD0", wrap=False),
                        device_hint("Drag with the mouse to fly", "Push the left stick to fly")])
    return canvas("Joystick", 6, [base, hint], active=False, extra=[{
        "type": "JoystickCanvas", "_joystick": J + "Base", "_handle": J + "Base/Handle", "_moveRadius": 110,
        "_maximumResponseRadius": 420}])


# The sounds of the push itself: the loudest of the mix.
MAIN_EFFECTS = ("punch_01", "fracture_01", "explosion_01", "explosion_small_01")


def sound_list():
    sounds = []
    for f in sorted(os.listdir(SOUNDS)):
        if not f.endswith(".wav"):
            continue
        name = f[:-4]
        entry = {"name": name, "clip": name, "volume": 0.9}
        if name == "electro_rock":
            # The theme sits about 9 LU under the blows (EBU R128 integrated loudness of the
            # clips at these volumes: theme -25.5 LUFS, punch and fracture -16 to -17, blasts -13.5).
            entry.update(volume=0.2, loop=True)
        if name.endswith("_loop_01"):
            entry.update(loop=True, volume=0.6)
        if name in MAIN_EFFECTS:
            entry.update(volume=1.0)
        if name == "charge_loop_01":
            entry.update(volume=0.5)  # held for a second or two, under the blows that follow
        sounds.append(entry)
    return sounds


def save_notice():
    # Above everything and never in the way: it takes no clicks. Two lines at most (a restored backup
    # and a file that cannot be written).
    n = "/Canvases/SaveNotice/"
    banner = obj("Banner", [rect((0.5, 0), (0, 45), (1500, 60)), image("#7A1F1FE0", raycast=False), icon("Rounded")], [
        obj("Text", [rect(stretch=True), label("", 26, "#FFFFFF", "MiddleCenter", bold=False)]),
    ], active=False)
    return canvas("SaveNotice", 90, [banner], extra=[{"type": "SaveNotice", "_banner": n + "Banner",
                                                     "_text": n + "Banner/Text:TextLabel"}])


# ---------------------------------------------------------------- the title screen

def bob(seconds, low, high):
    """A loop that breathes a picture's scale between `low` and `high`."""
    return {"entry": "Bob", "states": {"Bob": {"length": seconds, "loop": True, "tracks": [
        {"path": "", "property": "localScale",
         "keys": [[0, [low, low]], [seconds / 2, [high, high]], [seconds, [low, low]]]}]}}}


def title_screen():
    """The window game's front cover over the levels menu: the figure riding under sliding hills and
    clouds (built by TitleScreen), the game's name and Play. Play sits low in the middle, over the part of the
    levels menu that takes no clicks."""
    t = "/Canvases/Title:TitleScreen"

    # The sky holds the scene the title screen builds from the game's own pictures when it first shows.
    scenery = [obj("Sky", [rect(stretch=True), image("#9FD3F0")])]
    name = obj("Name", [rect((0.5, 0.5), (0, 170), (1200, 260)), {"type": "Animator", "graph": bob(3, 0.97, 1.03)}], [
        obj("Shadow", [rect((0.5, 0.5), (8, -10), (1200, 260)), label("Hurtle", 230, "#2A2230")]),
        obj("Letters", [rect(stretch=True), label("Hurtle", 230, "#FFD23F")]),
    ])
    tagline = obj("Tagline", [rect((0.5, 0.5), (0, 20), (1200, 70)),
                              label("Launch, tumble, break and earn", 46, "#2A2230", bold=False)])
    play = button("Play", (0.5, 0), (0, 95), (420, 130), "#E8503A", on_click=[{"target": t, "op": "OnPlay"}],
                  caption="Play", caption_size=64, cancel=True)
    return canvas("Title", 80, scenery + [name, tagline, play], active=False, extra=[{"type": "TitleScreen"}])


def main():
    canvases = [
        top_controls(),
        bottom_controls(),
        replays_menu(),  # before the levels and pause windows, whose Replays buttons open it
        {"template": "ui/LevelsMenu", "name": "LevelsMenu"},
        fire_canvas(),
        {"template": "ui/PauseMenu", "name": "PauseMenu"},
        {"template": "ui/VehicleMenu", "name": "VehicleMenu"},
        statistic_menu(),
        {"template": "ui/CheatMenu", "name": "CheatMenu"},
        ads_interstitial(),
        rewarded_button(),
        ask_rewarded(),
        vehicle_buttons(),
        joystick(),
        fill_bar(),
        daily_reward(),
        {"template": "ui/RateMenu", "name": "RateMenu"},
        sequenced_rewarded(),
        {"template": "ui/CheckInternetMenu", "name": "CheckInternetMenu", "active": False},
        notice(),
        developer_overlay(),
        save_notice(),
        title_screen(),
    ]
    c = "/Canvases/"
    game_manager = {"name": "GameManager", "components": [{
        "type": "GameManager", "_followCameraObject": "/FollowCamera", "audioManager": "/AudioManager:AudioManager",
        "_enabledAds": True, "adsManager": "/Ads:AdsManager", "_adsObject": "/Ads",
        "_canvasTopControls": c + "TopControls", "_canvasBottomControls": c + "BottomControls",
        "_canvasLevelsMenu": c + "LevelsMenu", "_canvasFire": c + "Fire", "_canvasPauseMenu": c + "PauseMenu",
        "_canvasVehicleMenu": c + "VehicleMenu", "_canvasStatisticMenu": c + "StatisticMenu",
        "_canvasBuyLevelsMenu": c + "LevelsMenu/BuyLevelsMenu", "_canvasBuyVehicleMenu": c + "VehicleMenu/BuyVehicleMenu",
        "_canvasCheatMenu": c + "CheatMenu", "_canvasAdsInterstitial": c + "AdsInterstitial",
        "_canvasRewardedButton": c + "RewardedButton", "_canvasAskRewarded": c + "AskRewarded",
        "_canvasVehicleButtons": c + "VehicleButtons", "_canvasJoystick": c + "Joystick", "_canvasFillBar": c + "FillBar",
        "_canvasDailyReward": c + "DailyReward", "_canvasRate": c + "RateMenu",
        "_canvasSequencedRewarded": c + "SequencedRewarded",
        # Pay per event, tuned with `hurtle simulate --campaign` (and tools/economy.py): small base
        # prices, so that a push earns mostly the speed bonus of its hits and fractures (a unit per
        # unit of speed above the strong-hit and fracture speeds). The gentle first levels then pay
        # little and the fast, deep levels bought last far more, as the doubling prices need. A
        # fracture's base (5) is one more than the hardest strong hit pays (1 + 3 below 13), so a bone
        # that breaks always pays more than a bump; air time and flips pay enough to be worth chasing.
        "PriceForStrongHit": 1, "PriceForBoneBreaking": 4, "PriceForAirtime": 3, "PriceForFlip": 3,
        "PriceForVehicleBreaking": 2},
        {"type": "DailyRewardSystem", "_rewardIntervalInHours": 24, "_maxDayAmount": DAYS},
        {"type": "NotificationManager"}]}
    scene = {"scene": True, "name": "Game", "children": [
        game_manager,
        {"name": "Main Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 8, "backgroundColor": "#9FD3F0"},
                        {"type": "CameraShake", "maxOffset": 0.022, "decay": 1.6, "frequency": 17},
                        {"type": "Vignette", "color": "#0A0D20C0", "fullAt": 0.2, "damping": 0.15}]},
        {"name": "FollowCamera", "components": [{"type": "FollowCamera", "xDamping": 0.6, "yDamping": 0.8, "orthographicSize": 8,
                                                "margin": 0.28, "closeZoom": 0.55, "wideZoom": 1.0, "wideSpeed": 24,
                                                "lookAheadTime": 0.3, "lookAhead": 0.35, "zoomDamping": 0.9},
                                               {"type": "CameraFraming", "_resultsPanel": "/Canvases/StatisticMenu/Panel"}]},
        {"name": "AudioManager", "components": [{"type": "AudioManager", "sounds": sound_list()}]},
        {"name": "Canvases", "children": canvases},
        ads_object(),
        {"name": "AnalyticsReporter", "components": [{"type": "AnalyticsStats", "_gameManager": "/GameManager:GameManager"}]},
        services_object(),
        # The desktop's own: the pause while the window is in the background.
        {"name": "Desktop", "components": [
            {"type": "FocusPause", "_topControls": "/Canvases/TopControls:TopControls",
             "_pauseMenu": "/Canvases/PauseMenu:PauseMenu"},
            {"type": "DesktopKeys", "_topControls": "/Canvases/TopControls:TopControls",
             "_pauseMenu": "/Canvases/PauseMenu:PauseMenu", "_notice": "/Canvases/Notice/Box/Text:TextLabel",
             "_noticeBox": "/Canvases/Notice/Box"}]},
    ]}
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
