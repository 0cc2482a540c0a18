#!/usr/bin/env python3
"""The page in headless chromium, played through the browser's own touch and key events.

  browser_test.py --page build/web --app build/release/app/aerowake [--out DIR]

A phone-shaped page (390 x 800 CSS pixels, touch): boot, English on the language panel, the map,
stage 1; a drag to the left moves the plane left, lifting the finger slows time, Escape pauses.
A reload and then a browser restart keep the language and the progress, and with the server gone the
service worker's copy of the page starts. An unknown scene in the
URL, a corrupt stored save and a browser without a store get the desktop's answers. With ?autoplay=1 the
autopilot clears stage 1 on seed 7, and the save the page keeps is byte for byte the one the
desktop build writes for the same flight. Screenshots and the page's log go to --out.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

failures = []


def check(ok, what):
    print(('ok    ' if ok else 'FAIL  ') + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def dump(b):
    return json.loads(b.eval('UTF8ToString(Module._webDump())'))


def find(objects, name):
    for o in objects:
        if o.get('name') == name:
            return o
        hit = find(o.get('children', []), name)
        if hit:
            return hit
    return None


def point(b, name):
    return json.loads(b.eval('UTF8ToString(Module._webScreenPoint(allocateUTF8(%s)))' % json.dumps(name)))


def saved(b):
    text = b.eval("(function(){ try { return FS.readFile('/data/save', {encoding: 'utf8'}); } catch (e) { return null; } })()")
    return text


def record(b):
    text = saved(b)
    return json.loads(text) if text else {}


def booted(b, timeout=60):
    b.wait_for('window.Module && Module.bootDrawnAt && typeof _webDump === "function"', timeout=timeout)


def wait_scene(b, scene, timeout=30):
    b.wait_for('JSON.parse(UTF8ToString(Module._webDump())).scene === %s' % json.dumps(scene), timeout=timeout, step=0.25)


def tap_object(b, name, settle=0.5):
    deadline = time.time() + 20
    p = None
    while time.time() < deadline:
        p = point(b, name)
        o = find(dump(b)['objects'], name)
        if p and o and o.get('active'):
            break
        time.sleep(0.25)
    if not check(p is not None, 'the page shows %s' % name):
        return False
    time.sleep(settle)
    p = point(b, name)
    b.tap(p[0], p[1])
    return True


def played_flow(args, out):
    profile = cdp.free_profile()
    log = open(os.path.join(out, 'page.log'), 'w')
    server = cdp.Server(args.page)
    b = cdp.Browser(profile, width=390, height=800, scale=1.5, mobile=True, log=log)
    try:
        b.navigate(server.url('index.html'))
        booted(b)
        check(dump(b)['scene'] == 'LOGO', 'the page boots into the boot scene')
        time.sleep(1.5)
        b.screenshot(os.path.join(out, 'phone-language.png'))
        if not tap_object(b, 'LANG_E'):
            return
        b.wait_for("(function(){ try { return JSON.parse(FS.readFile('/data/save', {encoding:'utf8'})).LANGUAGE === 1; }"
                   " catch (e) { return false; } })()", timeout=20)
        check(record(b).get('LANGUAGE') == 1, 'English is chosen and saved')
        wait_scene(b, 'LOBBY')
        time.sleep(1.0)
        b.screenshot(os.path.join(out, 'phone-lobby.png'))
        tap_object(b, 'NEXT')
        time.sleep(1.5)
        b.screenshot(os.path.join(out, 'phone-map.png'))
        tap_object(b, 'A_STAGE_1', settle=0.3)
        time.sleep(0.4)
        tap_object(b, 'STAGE_START', settle=0.3)
        wait_scene(b, 'A_STAGE_1', timeout=30)
        check(True, 'stage 1 starts from the map')
        time.sleep(2.5)

        # Steering: a finger down in the lower middle, dragged 120 CSS px to the left and held.
        before = find(dump(b)['objects'], 'PLAYER_PLANE')['position'][0]
        path = [(195 - 6 * i, 600) for i in range(21)]
        b.drag(path)
        time.sleep(0.3)
        d = dump(b)
        after = find(d['objects'], 'PLAYER_PLANE')['position'][0]
        check(after < before - 0.5, 'a drag to the left moves the plane left (x %.2f -> %.2f)' % (before, after))
        check(abs(d['timeScale'] - 1) < 1e-6, 'time runs at full speed while the finger is down')
        b.screenshot(os.path.join(out, 'phone-stage.png'))
        b.touch('touchEnd', [])
        time.sleep(0.4)
        scale = dump(b)['timeScale']
        check(0 < scale < 1, 'lifting the finger slows time (time scale %.2f)' % scale)
        b.key('Escape', 'Escape', 27)
        time.sleep(0.4)
        d = dump(b)
        panel = find(d['objects'], 'POUSE_PANNEL')
        check(panel is not None and panel.get('activeSelf') and d['timeScale'] == 0, 'Escape pauses the stage')
        b.screenshot(os.path.join(out, 'phone-pause.png'))
        # Turned to landscape: the drawable follows and the portrait picture sits between bars.
        b.send('Emulation.setDeviceMetricsOverride', width=800, height=390, deviceScaleFactor=1.5, mobile=True)
        time.sleep(0.5)
        d = dump(b)
        vx, vy, vw, vh = d['viewport']
        check(d['screen'] == [1200, 585] and vx > 0.2 and vw < 0.6 and abs(vx + vw / 2 - 0.5) < 0.01,
              'a landscape page letterboxes the picture (screen %s, viewport %s)' % (d['screen'], d['viewport']))
        b.screenshot(os.path.join(out, 'phone-landscape.png'))
        b.send('Emulation.setDeviceMetricsOverride', width=390, height=800, deviceScaleFactor=1.5, mobile=True)
        progress = record(b)

        # A reload, then a restart of the browser on the same profile: the store kept both.
        for how in ('reload', 'restart'):
            if how == 'reload':
                b.reload()
            else:
                b.close()
                b = cdp.Browser(profile, width=390, height=800, scale=1.5, mobile=True, log=log)
                b.navigate(server.url('index.html'))
            booted(b)
            kept = record(b)
            check(kept.get('LANGUAGE') == 1 and kept.get('ST_NUMBER_d') == progress.get('ST_NUMBER_d') == 'A_STAGE_1',
                  'after a %s the language and the stage chosen are kept' % how)
            wait_scene(b, 'LOBBY', timeout=20)
            check(True, 'after a %s the boot goes on to the lobby without asking the language' % how)

        # Offline: with the server gone, the service worker's copy of the page plays.
        b.wait_for("navigator.serviceWorker.controller !== null", timeout=20)
        server.stop()
        b.reload()
        booted(b)
        check(dump(b)['scene'] == 'LOGO' and record(b).get('LANGUAGE') == 1, 'with the server gone the page starts from its offline copy')
    finally:
        b.close()
        server.stop()
        log.close()
        shutil.rmtree(profile, ignore_errors=True)


def hostile(args, out):
    """Bad input gets the desktop's answers: an unknown scene in the URL, a corrupt stored save, no store."""
    profile = cdp.free_profile()
    log = open(os.path.join(out, 'hostile.log'), 'w')
    server = cdp.Server(args.page)
    b = cdp.Browser(profile, width=390, height=800, scale=1.5, mobile=True, log=log)
    try:
        b.navigate(server.url('index.html?scene=NO_SUCH_SCENE'))
        booted(b)
        listed = [line for line in b.console if "no scene named 'NO_SUCH_SCENE'" in line]
        check(dump(b)['scene'] == 'LOGO' and listed and 'A_STAGE_1' in listed[0],
              'an unknown scene in the URL shows the boot scene and logs the scenes there are')

        b.eval("FS.writeFile('/data/save', '{\"PHO\": tru'); new Promise(function (r) { FS.syncfs(false, r); })")
        b.reload()
        booted(b)
        time.sleep(1.5)
        tap_object(b, 'LANG_E')
        b.wait_for("(function(){ try { return JSON.parse(FS.readFile('/data/save', {encoding:'utf8'})).LANGUAGE === 1; }"
                   " catch (e) { return false; } })()", timeout=20)
        time.sleep(0.6)  # the store takes the change within a quarter second
        b.reload()
        booted(b)
        names = b.eval("FS.readdir('/data')")
        aside = [n for n in names if n.startswith('save.unreadable')]
        kept = aside and b.eval("FS.readFile('/data/%s', {encoding: 'utf8'})" % aside[0]) == '{"PHO": tru'
        check(kept and record(b).get('LANGUAGE') == 1,
              'a corrupt stored save is kept aside as %s and a fresh record starts' % (aside[0] if aside else '(nothing)'))
    finally:
        b.close()
        shutil.rmtree(profile, ignore_errors=True)

    # A browser that keeps nothing (private browsing, storage refused): the player is told, the game plays on.
    profile = cdp.free_profile()
    b = cdp.Browser(profile, width=390, height=800, scale=1.5, mobile=True, log=log)
    try:
        b.send('Page.addScriptToEvaluateOnNewDocument',
               source="Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});")
        b.navigate(server.url('index.html'))
        booted(b)
        told = any('cannot write in the data directory' in line for line in b.console)
        time.sleep(1.5)
        b.screenshot(os.path.join(out, 'phone-no-store.png'))
        check(told and dump(b)['scene'] == 'LOGO', 'without a store the data folder is unwritable, as on the desktop, and the game starts')
    finally:
        b.close()
        server.stop()
        log.close()
        shutil.rmtree(profile, ignore_errors=True)


def desktop_save(app, seed):
    data = tempfile.mkdtemp(prefix='aerowake-desktop-')
    try:
        r = subprocess.run([app, '--headless', '--data-dir', data, '--scene', 'A_STAGE_1', '--autoplay', '--seed', str(seed),
                            '--frames', '15000', '--until', 'NEXT_BUTTON'], capture_output=True, text=True)
        check(r.returncode == 0, 'the desktop build clears stage 1 with the autopilot (exit %d)' % r.returncode)
        with open(os.path.join(data, 'save')) as f:
            return f.read()
    finally:
        shutil.rmtree(data, ignore_errors=True)


def autoplay(args, out, seed=7):
    profile = cdp.free_profile()
    log = open(os.path.join(out, 'autoplay.log'), 'w')
    server = cdp.Server(args.page)
    # The desktop's headless screen, 584 x 1200 pixels, so both fly the same picture.
    b = cdp.Browser(profile, width=584, height=1200, scale=1.0, mobile=True, log=log)
    try:
        b.navigate(server.url('index.html?autoplay=1&scene=A_STAGE_1&seed=%d&steps=4' % seed))
        booted(b)
        b.wait_for('(function(){ var d = JSON.parse(UTF8ToString(Module._webDump()));'
                   ' function f(o){ for (var i = 0; i < o.length; ++i) { if (o[i].name === "NEXT_BUTTON" && o[i].active) return true;'
                   ' if (o[i].children && f(o[i].children)) return true; } return false; } return f(d.objects); })()',
                   timeout=600, step=1.0)
        time.sleep(0.5)
        b.screenshot(os.path.join(out, 'autoplay-cleared.png'))
        page = saved(b) or ''
    finally:
        b.close()
        server.stop()
        log.close()
        shutil.rmtree(profile, ignore_errors=True)
    rec = json.loads(page) if page else {}
    check(rec.get('FINAL_NUM') == 1, 'the autopilot clears stage 1 in the page (coins %s)' % rec.get('coin'))
    desk = desktop_save(args.app, seed)
    check(json.loads(desk).get('coin') == rec.get('coin'), 'the page pays what the desktop pays for seed %d (%s coins)' % (
        seed, json.loads(desk).get('coin')))
    check(page == desk, 'the save the page keeps is byte for byte the desktop\'s')
    if page != desk:
        with open(os.path.join(out, 'save-page.json'), 'w') as f:
            f.write(page)
        with open(os.path.join(out, 'save-desktop.json'), 'w') as f:
            f.write(desk)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--page', required=True)
    ap.add_argument('--app', required=True)
    ap.add_argument('--out', default=None)
    ap.add_argument('--only', choices=['flow', 'hostile', 'autoplay'], default=None)
    args = ap.parse_args()
    if not os.path.exists(os.path.join(args.page, 'aerowake.wasm')):
        print('FAIL  no page in %s: tools/build-web builds it' % args.page)
        return 1
    if not cdp.find_chromium():
        print('FAIL  no chromium: tools/install-deps installs it')
        return 1
    out = args.out or tempfile.mkdtemp(prefix='aerowake-browser-out-')
    os.makedirs(out, exist_ok=True)
    print('screenshots and page logs in ' + out, flush=True)
    for name, step in (('flow', played_flow), ('hostile', hostile), ('autoplay', autoplay)):
        if args.only in (None, name):
            try:
                step(args, out)
            except Exception as e:  # a step that cannot go on is one failure, and the next step still runs
                check(False, '%s: %s' % (name, e))
    print('%d failed' % len(failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
