#!/usr/bin/env python3
"""Screenshots of the page for the gallery: the boot's language panel, the lobby in each language and
stage 1 in flight, at a phone's size (390 x 800 CSS pixels at 1.5) and a desktop's (1366 x 768).

  page_shots.py --page build/web --out build/gallery
"""
import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SIZES = {'phone': (390, 800, 1.5, True), 'desktop': (1366, 768, 1.0, False)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--page', required=True)
    ap.add_argument('--out', required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    server = cdp.Server(args.page)
    shots = 0
    for size, (w, h, scale, mobile) in SIZES.items():
        for query, name, wait, language in (('', 'language', 1.5, None), ('?scene=LOBBY', 'lobby_%s', 1.5, 'all'),
                                            ('?autoplay=1&scene=A_STAGE_1', 'stage1', 12.0, None)):
            for lang, code in ([('ko', 0), ('en', 1), ('ja', 2), ('zh', 3)] if language else [(None, None)]):
                profile = cdp.free_profile()
                b = cdp.Browser(profile, width=w, height=h, scale=scale, mobile=mobile)
                if code is not None:  # the language chosen before, as a returning player has it
                    b.navigate(server.url('index.html?scene=NO_START'))
                    b.wait_for('window.Module && Module.bootDrawnAt', timeout=60)
                    b.eval("FS.writeFile('/data/save', '{\"LANGUAGE\":%d,\"PP_NUMBER\":1,\"MINI_PP_NUMBER\":1}');"
                           " new Promise(function (r) { FS.syncfs(false, r); })" % code)
                b.navigate(server.url('index.html' + query))
                b.wait_for('window.Module && Module.bootDrawnAt', timeout=60)
                time.sleep(wait)
                b.screenshot(os.path.join(args.out, 'page_%s_%s.png' % (size, name % lang if lang else name)))
                shots += 1
                b.close()
                shutil.rmtree(profile, ignore_errors=True)
    server.stop()
    print('page shots: %d pictures in %s' % (shots, args.out))


if __name__ == '__main__':
    main()
