"""A headless chromium driven over the DevTools protocol, and a static server for the page.

Input reaches the page as the browser's own touch, mouse and key events (Input.dispatch*);
state is read back through the page's exported functions, never written through them.
"""
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def log_message(self, *args):
        pass


class Server:
    """Serves a folder on 127.0.0.1 (a free port) until stopped."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=''):
        return 'http://127.0.0.1:%d/%s' % (self.port, path)

    def stop(self):
        if self.httpd is None:
            return
        self.httpd.shutdown()
        self.httpd.server_close()
        self.httpd = None


def find_chromium():
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless chromium with one page. The profile lives in a folder of its own, so a
    second Browser on the same folder is a browser restart with the same storage."""

    def __init__(self, profile, width=390, height=800, scale=2.0, mobile=True, log=None):
        self.profile = profile
        self.log = log
        args = [find_chromium(), '--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check',
                '--disable-gpu-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=user-gesture-required', '--remote-debugging-port=0',
                '--user-data-dir=' + profile, '--window-size=%d,%d' % (width, height), 'about:blank']
        port_file = os.path.join(profile, 'DevToolsActivePort')
        if os.path.exists(port_file):
            os.remove(port_file)  # the last browser's on this profile
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.proc.poll() is not None:
                raise RuntimeError('chromium did not start')
            time.sleep(0.05)
        port = int(open(port_file).read().split()[0])
        targets = []
        while not any(t.get('type') == 'page' for t in targets):
            targets = json.load(urllib.request.urlopen('http://127.0.0.1:%d/json' % port))
            time.sleep(0.05)
        page = next(t for t in targets if t.get('type') == 'page')
        self.ws = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=120, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.send('Runtime.enable')
        self.send('Page.enable')
        self.send('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=scale, mobile=mobile)
        if mobile:
            self.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        self.width, self.height = width, height

    def send(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({'id': my_id, 'method': method, 'params': params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get('method') == 'Runtime.consoleAPICalled':
                text = ' '.join(str(a.get('value', a.get('description', ''))) for a in msg['params']['args'])
                self.console.append(text)
                if self.log:
                    self.log.write(text + '\n')
            if msg.get('method') == 'Runtime.exceptionThrown':
                d = msg['params']['exceptionDetails']
                text = 'page exception: ' + d.get('exception', {}).get('description', d.get('text', ''))
                self.console.append(text)
                if self.log:
                    self.log.write(text + '\n')
            if msg.get('id') == my_id:
                if 'error' in msg:
                    raise RuntimeError('%s: %s' % (method, msg['error']))
                return msg.get('result', {})

    def eval(self, expression):
        r = self.send('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in r:
            raise RuntimeError('page script failed: %s' % r['exceptionDetails'].get('text', r))
        return r['result'].get('value')

    def wait_for(self, expression, timeout=60, step=0.1):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.eval(expression)
            if value:
                return value
            time.sleep(step)
        raise TimeoutError('never true: ' + expression)

    def navigate(self, url):
        self.send('Page.navigate', url=url)

    def reload(self):
        self.send('Page.reload', ignoreCache=False)

    # ---- real input
    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y)] in CSS pixels."""
        self.send('Input.dispatchTouchEvent', type=kind,
                  touchPoints=[{'x': x, 'y': y, 'id': i} for i, (x, y) in enumerate(points)])

    def tap(self, x, y, hold=0.08):
        self.touch('touchStart', [(x, y)])
        time.sleep(hold)
        self.touch('touchEnd', [])

    def drag(self, points, step=1 / 60):
        self.touch('touchStart', [points[0]])
        for p in points[1:]:
            time.sleep(step)
            self.touch('touchMove', [p])

    def key(self, key, code=None, keycode=0):
        for kind in ('keyDown', 'keyUp'):
            self.send('Input.dispatchKeyEvent', type=kind, key=key, code=code or key, windowsVirtualKeyCode=keycode)

    def mouse(self, kind, x, y):
        self.send('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', buttons=1 if kind != 'mouseReleased' else 0,
                  clickCount=1)

    def screenshot(self, path):
        data = self.send('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.send('Browser.close')
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def free_profile():
    return tempfile.mkdtemp(prefix='aerowake-browser-')
