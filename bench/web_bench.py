#!/usr/bin/env python3
"""Figures of the browser page (prints them; judges nothing).

  bench/web_bench.py [--page build/web] [--runs 5]

- download: each file of the page and their sum, as served and gzipped (-9);
- boot: milliseconds from the navigation to the boot scene's first frame on the canvas, served from
  127.0.0.1, a fresh profile each run (nothing cached);
- stage 1: the autopilot flies the whole stage on the fixed 1/60 s step in a 584 x 1200 portrait page
  in headless chromium (SwiftShader's WebGL 2), one step an animation frame; mean and p95 of each
  frame's work (the world's frame, the draw and a glFinish, as bench/platform_bench times it on the
  desktop; the browser's WebGL runs in its GPU process, so this is mostly the page's own side), the time
  from one animation frame to the next (the whole pipeline, vsync's 16.7 ms at best) after 120 frames
  of start-up, and the wasm heap at the clear panel.
"""
import argparse
import gzip
import json
import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import cdp  # noqa: E402


def download(page):
    total = total_gz = 0
    print('%-22s %12s %12s' % ('file', 'bytes', 'gzip -9'))
    for name in sorted(os.listdir(page)):
        data = open(os.path.join(page, name), 'rb').read()
        gz = len(gzip.compress(data, 9))
        total += len(data)
        total_gz += gz
        print('%-22s %12d %12d' % (name, len(data), gz))
    print('%-22s %12d %12d' % ('page', total, total_gz))


def boot(page, runs):
    server = cdp.Server(page)
    times = []
    for _ in range(runs):
        profile = cdp.free_profile()
        b = cdp.Browser(profile, width=390, height=800, scale=1.5, mobile=True)
        b.navigate(server.url('index.html'))
        times.append(b.wait_for('window.Module && Module.bootDrawnAt', timeout=60, step=0.02))
        b.close()
        shutil.rmtree(profile, ignore_errors=True)
    server.stop()
    print('boot to the first frame, ms: %s (median %.0f)' % (', '.join('%.0f' % t for t in times), statistics.median(times)))


def stage(page):
    server = cdp.Server(page)
    profile = cdp.free_profile()
    b = cdp.Browser(profile, width=584, height=1200, scale=1.0, mobile=True)
    b.navigate(server.url('index.html?autoplay=1&scene=A_STAGE_1&seed=1'))
    b.wait_for('window.Module && Module.bootDrawnAt', timeout=60)
    b.wait_for('JSON.parse(UTF8ToString(Module._webFrameFigures())).frames >= 120', timeout=60, step=0.1)
    b.eval('Module._webResetFrameFigures()')
    start = time.time()
    b.wait_for('(function(){ var d = JSON.parse(UTF8ToString(Module._webDump()));'
               ' function f(o){ for (var i = 0; i < o.length; ++i) { if (o[i].name === "NEXT_BUTTON" && o[i].active) return true;'
               ' if (o[i].children && f(o[i].children)) return true; } return false; } return f(d.objects); })()',
               timeout=1200, step=1.0)
    figures = json.loads(b.eval('UTF8ToString(Module._webFrameFigures())'))
    b.close()
    shutil.rmtree(profile, ignore_errors=True)
    server.stop()
    print('stage 1 in the page: %d frames in %.0f s; work ms mean %.2f, p95 %.2f; animation frame to frame ms mean %.2f,'
          ' p95 %.2f; wasm heap %.1f MB' % (figures['frames'], time.time() - start, figures['mean_ms'], figures['p95_ms'],
                                             figures['interval_mean_ms'], figures['interval_p95_ms'], figures['heap_bytes'] / 2**20))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--page', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'build', 'web'))
    ap.add_argument('--runs', type=int, default=5)
    ap.add_argument('--only', choices=['download', 'boot', 'stage'])
    args = ap.parse_args()
    if args.only in (None, 'download'):
        download(args.page)
    if args.only in (None, 'boot'):
        boot(args.page, args.runs)
    if args.only in (None, 'stage'):
        stage(args.page)


if __name__ == '__main__':
    main()
