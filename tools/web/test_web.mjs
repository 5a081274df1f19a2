// The browser build's check: serves build-web/ locally, drives headless Chromium through its
// debugging protocol, and then compares the wasm bot with the native one.
//   node --experimental-websocket tools/web/test_web.mjs BUILD_WEB_DIR NATIVE_GAME OUT_DIR
// Steps: the title appears (screenshot), a held mouse starts a run (the page's console says so;
// screenshot), the run ends and is saved, the reloaded page finds the save in IndexedDB, a touch
// starts the next run; then `--bot --runs 3 --seed 7` under node must print the native summary.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const [webDir, nativeGame, outDir] = process.argv.slice(2).map((p) => resolve(p));
if (!outDir) {
  console.error('usage: test_web.mjs BUILD_WEB_DIR NATIVE_GAME OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const children = [];
const profiles = [];
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

function freePort() {
  return new Promise((res) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => res(port));
    });
  });
}

// A thin client of the DevTools protocol over one page's WebSocket.
class Page {
  constructor(ws) {
    this.ws = ws;
    this.id = 0;
    this.waiting = new Map();
    this.console = [];
    ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.waiting.has(msg.id)) {
        const { res, rej } = this.waiting.get(msg.id);
        this.waiting.delete(msg.id);
        msg.error ? rej(new Error(msg.error.message)) : res(msg.result);
      } else if (msg.method === 'Runtime.consoleAPICalled') {
        const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
        this.console.push(text);
      } else if (msg.method === 'Runtime.exceptionThrown') {
        const d = msg.params.exceptionDetails;
        this.console.push('exception: ' + d.text + ' ' + ((d.exception && d.exception.description) || ''));
      }
    };
  }
  static async open(url) {
    const ws = new WebSocket(url);
    await new Promise((res, rej) => { ws.onopen = res; ws.onerror = rej; });
    return new Page(ws);
  }
  send(method, params = {}) {
    const id = ++this.id;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((res, rej) => this.waiting.set(id, { res, rej }));
  }
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    return r.result.value;
  }
  async waitFor(pattern, ms, from = 0) {
    const until = Date.now() + ms;
    while (Date.now() < until) {
      const hit = this.console.slice(from).find((l) => pattern.test(l));
      if (hit) return hit;
      await sleep(100);
    }
    return null;
  }
  async shot(name) {
    const r = await this.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(join(outDir, name), Buffer.from(r.data, 'base64'));
  }
  mouse(type, x, y) {
    return this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1 });
  }
  touch(type, x, y) {
    return this.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  }
}

async function browserChecks() {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', webDir], { stdio: 'ignore' });
  children.push(server);
  const profile = mkdtempSync(join(tmpdir(), 'tidewell-chromium-'));
  const chrome = spawn('chromium', ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--no-default-browser-check', `--user-data-dir=${profile}`,
    '--remote-debugging-port=0', '--window-size=540,960', 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
  children.push(chrome);
  let devtools = '';
  chrome.stderr.on('data', (d) => { devtools += d; });
  let wsBrowser = null;
  for (let i = 0; i < 100 && !wsBrowser; i++) {
    await sleep(100);
    wsBrowser = (devtools.match(/DevTools listening on (ws:\/\/\S+)/) || [])[1];
  }
  if (!wsBrowser) throw new Error('Chromium did not start');
  const debugPort = new URL(wsBrowser).port;
  const list = await (await fetch(`http://127.0.0.1:${debugPort}/json/list`)).json();
  const page = await Page.open(list.find((t) => t.type === 'page').webSocketDebuggerUrl);
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });
  const url = `http://127.0.0.1:${port}/index.html`;
  const cx = 270, cy = 600;

  // 1. The title.
  await page.send('Page.navigate', { url });
  const title = await page.waitFor(/^tidewell: state PreGame/, 60000);
  check(title, 'the title screen is reached (state PreGame)');
  if (!title) throw new Error('the page never reached the title; its console:\n' + page.console.join('\n'));
  const rafStats = (ms) => page.eval(`new Promise((res) => { let n = 0, last = performance.now(), worst = 0, long = 0; const t0 = last;
    function f(now) { n++; worst = Math.max(worst, now - last); if (now - last > 50) long++; last = now;
      if (now - t0 < ${ms}) requestAnimationFrame(f); else res([n / ((now - t0) / 1000), worst, long]); }
    requestAnimationFrame(f); })`);
  // The music is rendered between frames while the title shows.
  const onTitle = await rafStats(3000);
  console.log(`     title, first 3 s: ${onTitle[0].toFixed(1)} frames per second, longest ${onTitle[1].toFixed(0)} ms, ${onTitle[2]} over 50 ms`);
  await page.shot('title.png');
  const renderer = await page.eval(`(() => { const c = document.getElementById('canvas');
    return c.width + 'x' + c.height + (document.getElementById('cover').classList.contains('hidden') ? ' cover hidden' : ' cover shown'); })()`);
  check(/cover hidden/.test(renderer), `the loading cover is gone, canvas ${renderer}`);

  // 2. A held mouse starts the run, and the sound with it (browsers allow sound after a gesture).
  const sound = () => page.eval(`(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'`);
  const soundBefore = await sound();
  let mark = page.console.length;
  await page.mouse('mousePressed', cx, cy);
  const started = await page.waitFor(/^tidewell: state Ingame/, 10000, mark);
  check(started, 'holding the mouse starts a run (state Ingame)');
  const soundAfter = await sound();
  check(soundBefore !== 'running' && soundAfter === 'running', `the sound starts with the first press (${soundBefore} -> ${soundAfter})`);
  await sleep(4000);
  const frames = await rafStats(3000);
  console.log(`     during the run: ${frames[0].toFixed(1)} frames per second, longest ${frames[1].toFixed(0)} ms, ${frames[2]} over 50 ms`);
  await page.shot('run.png');
  await page.mouse('mouseReleased', cx, cy);

  // 3. The run ends by itself (nobody steers) and the game over saves the profile.
  const over = await page.waitFor(/^tidewell: state GameOver/, 90000, mark);
  check(over, `the run ends (${over})`);
  await sleep(2000);
  await page.shot('game_over.png');
  const saveFile = '/home/web_user/.local/share/tidewell/tidewell.sav';
  const saved = await page.eval(`(() => { try { return FS.readFile('${saveFile}', { encoding: 'utf8' }); } catch (e) { return ''; } })()`);
  check(saved.includes('"tags"'), 'the save file is written');
  // The last push to IndexedDB may still run; give it a moment before the page goes.
  await sleep(1500);

  // 4. A reload finds the save in IndexedDB, before the game has written anything.
  mark = page.console.length;
  await page.send('Page.reload', { ignoreCache: true });
  check(await page.waitFor(/^tidewell: state PreGame/, 60000, mark), 'the reloaded page reaches the title');
  const reloaded = await page.eval(`(() => { try { return FS.readFile('${saveFile}', { encoding: 'utf8' }); } catch (e) { return ''; } })()`);
  const best = (text) => { try { return JSON.parse(text).tags.high_score_points.value; } catch (e) { return undefined; } };
  check(reloaded !== '' && best(reloaded) === best(saved), `the save survived the reload (best points ${best(reloaded)})`);

  // 5. A touch starts the next run.
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  await sleep(2000);
  mark = page.console.length;
  await page.touch('touchStart', cx, cy);
  check(await page.waitFor(/^tidewell: state Ingame/, 10000, mark), 'a touch starts a run');
  await page.touch('touchEnd', cx, cy);

  // 6. A landscape window: the portrait picture between bars, as on the desktop.
  await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  await sleep(1500);
  await page.shot('wide.png');
  const wide = await page.eval(`document.getElementById('canvas').width + 'x' + document.getElementById('canvas').height`);
  check(wide === '1280x720', `the canvas follows the window (${wide})`);

  // 7. A phone's high-density screen: the canvas has a pixel per device pixel.
  await page.send('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 2, mobile: false });
  await sleep(1500);
  await page.shot('dense.png');
  const dense = await page.eval(`document.getElementById('canvas').width + 'x' + document.getElementById('canvas').height`);
  check(dense === '1080x1920', `the canvas has the device's pixels at density 2 (${dense})`);
  // 8. Options from the link: the bot plays by itself; an option naming a folder is refused.
  mark = page.console.length;
  await page.send('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });
  await page.send('Page.navigate', { url: url + '?args=--bot%20--seed%207%20--data-dir%20/tmp' });
  check(await page.waitFor(/^tidewell: state Ingame/, 60000, mark), '?args=--bot: the bot starts a run by itself');
  check(page.console.slice(mark).some((l) => /ignores the option --data-dir/.test(l)), 'a link cannot choose the data folder');
  await sleep(5000);
  await page.shot('bot.png');

  const errors = page.console.filter((l) => /^exception|the game stopped|broken content|Aborted/.test(l));
  check(errors.length === 0, `no errors in the page's console${errors.length ? ': ' + errors.join(' | ') : ''}`);
  writeFileSync(join(outDir, 'console.txt'), page.console.join('\n') + '\n');
  page.ws.close();
  profiles.push(profile);
}

function botChecks() {
  const args = ['--headless', '--bot', '--runs', '3', '--seed', '7'];
  // The wasm game starts with an empty data folder; so must the native one.
  const data = mkdtempSync(join(tmpdir(), 'tidewell-bot-'));
  const native = spawnSync(nativeGame, [...args, '--data-dir', data], { encoding: 'utf8' });
  rmSync(data, { recursive: true, force: true });
  const wasm = spawnSync('node', ['--no-experimental-fetch', join(webDir, 'tidewell.js'), ...args], { encoding: 'utf8', cwd: webDir });
  const summary = (out) => (out || '').split('\n').find((l) => l.startsWith('{"summary"')) || '(none)';
  console.log(`     native: ${summary(native.stdout)}\n     wasm:   ${summary(wasm.stdout)}`);
  check(summary(native.stdout) !== '(none)' && summary(native.stdout) === summary(wasm.stdout),
        'the wasm bot prints the native summary for --bot --runs 3 --seed 7');
  check(native.stdout === wasm.stdout, 'every run line is the same too');
}

try {
  await browserChecks();
  botChecks();
} catch (e) {
  console.error('FAIL', e.message);
  failures++;
} finally {
  for (const c of children) c.kill();
  await sleep(500);
  for (const p of profiles) rmSync(p, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
}
console.log(failures ? `${failures} check(s) failed` : `all checks passed; screenshots in ${outDir}`);
process.exit(failures ? 1 : 0);
