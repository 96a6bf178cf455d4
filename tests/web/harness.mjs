// What the browser tests share: the page served on loopback, a headless chromium driven by
// puppeteer-core (both from the web cache that `scripts/bootstrap web` fills), and the game's
// own answers about its state (wordgrove.ask in the page), so that the tests read state, not
// pixels, and press where the game says its objects are.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const CACHE = process.env.WG_WEB_CACHE ||
  path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'wordgrove/web');
export const PAGE_DIR = process.env.WG_WEB_PAGE || path.join(ROOT, 'build/web/src/app');
// The desktop build whose server, tool and off-screen pictures the tests use.
export const DESKTOP = path.resolve(ROOT, process.env.WG_DESKTOP_BUILD || 'build/test');
export const NOW = '2026-12-24T10:00:00';

const puppeteer = createRequire(path.join(CACHE, '/'))('puppeteer-core');

// A chromium on PATH, or the one WG_CHROMIUM names.
export function chromium() {
  if (process.env.WG_CHROMIUM) return process.env.WG_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set WG_CHROMIUM)');
}

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `wordgrove-web-${name}-`));
}

// A program started by the test, stopped by its process id; resolves with it once a line of
// its output matches `ready`.
export function start(command, args, ready, options = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
    let output = '';
    const timer = setTimeout(() => { child.kill(); reject(new Error(`${command} did not start:\n${output}`)); }, 20000);
    const lines = readline.createInterface({ input: child.stdout });
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.on('exit', (code) => reject(new Error(`${command} ended (${code}):\n${output}`)));
    lines.on('line', (line) => {
      output += line + '\n';
      const match = line.match(ready);
      if (match) { clearTimeout(timer); resolve({ child, match, stop: () => child.kill('SIGTERM') }); }
    });
  });
}

// The page's folder on http://127.0.0.1:PORT, with the types browsers need.
export async function servePage() {
  const served = await start('python3', [path.join(ROOT, 'platform/web/serve.py'), PAGE_DIR, '0'], /^(http:\S+)$/);
  return { url: served.match[1], stop: served.stop };
}

// A headless chromium with a profile of its own (the browser's storage lives there: a second
// page in the same browser sees what the first one saved).
export async function launch() {
  const profile = tempDir('profile');
  // Sound waits for the first touch, as in a browser a person uses.
  const args = ['--headless', '--autoplay-policy=document-user-activation-required', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args, ignoreDefaultArgs: ['--enable-automation'] });
  return {
    browser,
    async close() { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); },
  };
}

export const DESKTOP_VIEW = { width: 540, height: 960, deviceScaleFactor: 1 };
export const PHONE_VIEW = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };

// Opens the game: each of `args` is one of its command-line arguments. Resolves once the
// first screen is up and the game answers.
export async function openGame(browser, url, { view = DESKTOP_VIEW, args = ['--now', NOW] } = {}) {
  const page = await browser.newPage();
  await page.setViewport(view);
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push('page error: ' + error.message));
  const address = new URL(url);
  for (const arg of args) address.searchParams.append('arg', arg);
  await page.goto(address.href);
  const game = new Game(page, log);
  await game.until((state) => /screens UI\//.test(state), 30000, 'the first screen');
  return game;
}

export class Game {
  constructor(page, log) { this.page = page; this.log = log; }

  ask(question) {
    return this.page.evaluate((q) => (window.wordgrove ? window.wordgrove.ask(q) : 'error: no game'), question);
  }

  state() { return this.ask('state'); }

  // Waits until the state line passes `test`; fails with the last one seen and the log.
  async until(test, timeout = 10000, what = 'the state') {
    const end = Date.now() + timeout;
    let state = '';
    while (Date.now() < end) {
      state = await this.state();
      if (test(state)) return state;
      await sleep(100);
    }
    throw new Error(`waited for ${what}; the game says "${state}"\n${this.log.slice(-20).join('\n')}`);
  }

  // Where on the page a screen point of the game lies (the game's y goes up).
  toPage([x, y]) { return this.page.evaluate((a, b) => window.wordgrove.toPage(a, b), x, y); }

  async where(target) {
    const answer = await this.ask(`where ${target}`);
    const match = answer.match(/: (-?\d+) (-?\d+)$/);
    if (!match) throw new Error(answer);
    return this.toPage([Number(match[1]), Number(match[2])]);
  }

  async wordEnds(word) {
    const answer = await this.ask(`word ${word}`);
    const match = answer.match(/: (-?\d+) (-?\d+) (-?\d+) (-?\d+)$/);
    if (!match) throw new Error(answer);
    const [x1, y1, x2, y2] = match.slice(1).map(Number);
    return [await this.toPage([x1, y1]), await this.toPage([x2, y2])];
  }

  async wordsLeft() {
    const answer = await this.ask('words');
    if (!answer.startsWith('words: ')) throw new Error(answer);
    const list = answer.slice('words: '.length);
    return list === '(none)' ? [] : list.split(', ');
  }

  async click(target) {
    const at = await this.where(target);
    await this.page.mouse.click(at.x, at.y);
  }

  async tap(target) {
    const at = await this.where(target);
    await this.page.touchscreen.tap(at.x, at.y);
  }

  // A drag as a hand makes it: down, a few moves a frame or two apart, up.
  async drag(from, to, { touch = false } = {}) {
    const steps = 8;
    const input = this.page;
    if (touch) await input.touchscreen.touchStart(from.x, from.y);
    else { await input.mouse.move(from.x, from.y); await input.mouse.down(); }
    for (let i = 1; i <= steps; ++i) {
      const x = from.x + (to.x - from.x) * i / steps, y = from.y + (to.y - from.y) * i / steps;
      if (touch) await input.touchscreen.touchMove(x, y);
      else await input.mouse.move(x, y);
      await sleep(30);
    }
    if (touch) await input.touchscreen.touchEnd();
    else await input.mouse.up();
  }

  // Every word of the board in play, each dragged across from its first letter to its last.
  async solve({ touch = false } = {}) {
    for (let guard = 0; guard < 40; ++guard) {
      const left = await this.wordsLeft();
      if (left.length === 0) return;
      const [from, to] = await this.wordEnds(left[0]);
      await this.drag(from, to, { touch });
      // The grid takes the next drag once the found word's banner has passed.
      const end = Date.now() + 10000;
      while ((await this.wordsLeft()).includes(left[0])) {
        if (Date.now() > end) throw new Error(`the drag across ${left[0]} found nothing\n${this.log.slice(-10).join('\n')}`);
        await sleep(100);
      }
      await sleep(700);
    }
    throw new Error('the board never ran out of words');
  }

  // Resolves once every save has reached the browser's storage.
  saved() { return this.page.evaluate(() => window.wordgrove.saved()); }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The desktop program, drawn off-screen, for the same state as a page: a script of its own
// ending with a picture. Returns the PNG's bytes.
export function desktopShot(lines, { screen = '540x960', args = ['--now', NOW] } = {}) {
  const data = tempDir('desktop');
  const shot = path.join(data, 'shot.png');
  const script = path.join(data, 'shot.script');
  fs.writeFileSync(script, [...lines, `shot ${shot}`, ''].join('\n'));
  execFileSync(path.join(DESKTOP, 'src/app/wordgrove'),
    ['--offscreen', '--screen', screen, '--data-dir', path.join(data, 'data'), '--script', script, ...args],
    { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy' } });
  const png = fs.readFileSync(shot);
  fs.rmSync(data, { recursive: true, force: true });
  return png;
}

// How far apart two pictures of one size are, compared in the page's own image decoder: the
// share of pixels whose colour differs by more than `tolerance` in some channel.
export async function pictureDistance(page, pngA, pngB, tolerance = 48) {
  return page.evaluate(async (a, b, tol) => {
    const decode = async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(a), await decode(b)];
    if (x.width !== y.width || x.height !== y.height) return { sizes: `${x.width}x${x.height} and ${y.width}x${y.height}` };
    let differing = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
        Math.abs(x.data[i + 2] - y.data[i + 2]));
      if (d > tol) ++differing;
    }
    return { share: differing / (x.width * x.height) };
  }, pngA.toString('base64'), pngB.toString('base64'), tolerance);
}
