// The browser build played in a real browser: headless chromium, the page served on loopback,
// input from puppeteer's mouse and touch screen at the places the game reports.
// Run with `node --test tests/web/` once `scripts/web` (or the web preset) has built the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  DESKTOP, NOW, PHONE_VIEW, ROOT, desktopShot, launch, openGame, pictureDistance, servePage, sleep, start, tempDir,
} from './harness.mjs';

let served;
before(async () => { served = await servePage(); });
after(() => served?.stop());

const FIRST_DAY = 'state: level 1, diamonds 300, screens UI/HallBoard > UI/AlphaBGBlock > UI/DailyBonusDialog';

// From the hall with the day's bonus taken and closed, through level 1 to level 2's board.
async function winFirstLevel(game, { touch }) {
  const press = (target) => (touch ? game.tap(target) : game.click(target));
  await press('HallBoard/LevelBtn');
  await game.until((s) => s.includes('UI/TutorialDialog'), 5000, 'how to play');
  await sleep(500);
  await press('OkBtn');
  await game.until((s) => !s.includes('UI/TutorialDialog'), 5000, 'the board');
  await game.solve({ touch });
  // The last word's banner and the letters' end animation, then the continue line.
  await sleep(4000);
  await press('BoardDetection');
  return game.until((s) => s.startsWith('state: level 2,'), 5000, 'level 2');
}

test('a first day by mouse: the daily bonus, level 1 won by dragging, kept over a reload and a closed tab', async () => {
  const { browser, close } = await launch();
  try {
    const game = await openGame(browser, served.url);
    assert.equal(await game.state(), FIRST_DAY);
    // The same state as the desktop draws it off-screen: close, if not to the byte.
    await sleep(2000);
    const page = await game.page.screenshot({ type: 'png' });
    const desktop = desktopShot([]);
    const distance = await pictureDistance(game.page, page, desktop);
    assert.ok(distance.share !== undefined && distance.share < 0.03,
      `the page and the desktop differ: ${JSON.stringify(distance)}`);

    await game.click('DailyBonusDialog/Panel/GetBtn');
    await game.until((s) => s.includes('diamonds 320'), 5000, 'the day\'s 20 diamonds');
    await game.page.keyboard.press('Escape');
    await game.until((s) => s.endsWith('screens UI/HallBoard'), 5000, 'the hall');
    assert.equal(await winFirstLevel(game, { touch: false }), 'state: level 2, diamonds 320, screens UI/HallBoard > UI/GameBoard');
    await game.saved();

    await game.page.reload();
    await game.until((s) => /screens UI\//.test(s), 30000, 'the game after a reload');
    assert.match(await game.state(), /^state: level 2, diamonds 320, screens UI\/HallBoard/);
    await game.page.close();
    const kept = await openGame(browser, served.url);  // a tab opened anew on the same storage
    assert.match(await kept.state(), /^state: level 2, diamonds 320, screens UI\/HallBoard/);
    assert.ok(!kept.log.some((line) => /could not be (read|saved)/.test(line)), kept.log.join('\n'));
  } finally {
    await close();
  }
});

test('a phone by touch: sound starts on the first touch, one finger drags the words', async () => {
  const { browser, close } = await launch();
  try {
    const game = await openGame(browser, served.url, { view: PHONE_VIEW });
    assert.equal(await game.ask('screen'), `screen: ${Math.round(412 * 2.6)} ${Math.round(915 * 2.6)}`);
    assert.equal(await game.state(), FIRST_DAY);
    const soundBefore = await game.page.evaluate(() => window.wordgrove.soundState());
    await game.tap('DailyBonusDialog/Panel/GetBtn');
    await game.until((s) => s.includes('diamonds 320'), 5000, 'the day\'s 20 diamonds');
    assert.equal(await game.page.evaluate(() => window.wordgrove.soundState()), 'running', `sound was ${soundBefore}`);
    await game.tap('DailyBonusDialog/Panel/CloseBtn');
    await game.until((s) => s.endsWith('screens UI/HallBoard'), 5000, 'the hall');
    assert.equal(await winFirstLevel(game, { touch: true }), 'state: level 2, diamonds 320, screens UI/HallBoard > UI/GameBoard');

    // Turned to landscape, the game takes the new screen.
    await game.page.setViewport({ ...PHONE_VIEW, width: 915, height: 412 });
    const turned = `screen: ${Math.round(915 * 2.6)} ${Math.round(412 * 2.6)}`;
    let screen = '';
    for (let end = Date.now() + 5000; Date.now() < end && screen !== turned; await sleep(100)) screen = await game.ask('screen');
    assert.equal(screen, turned);
  } finally {
    await close();
  }
});

test('a rewarded video doubles the day\'s bonus', async () => {
  const { browser, close } = await launch();
  try {
    const game = await openGame(browser, served.url, { args: ['--now', NOW, '--ads', 'ready'] });
    await game.click('DailyBonusDialog/Panel/DoubleBtn');
    // The desktop's video card runs five seconds, then pays.
    await game.until((s) => s.includes('UI/AdCard') || s.includes('diamonds 340'), 3000, 'the video').catch(() => {});
    assert.match(await game.until((s) => s.includes('diamonds 340'), 10000, 'the doubled 40 diamonds'), /diamonds 340/);
  } finally {
    await close();
  }
});

test('a session reaches a wordgrove-server from the page\'s own origin', async () => {
  const data = tempDir('server');
  const server = await start(path.join(DESKTOP, 'server/wordgrove-server'),
    ['serve', '--data', data, '--port', '0', '--config', path.join(ROOT, 'tests/scripts/backend-session.json')],
    /listening on (http:\/\/[0-9.:]+)/);
  const { browser, close } = await launch();
  try {
    const game = await openGame(browser, served.url, { args: ['--now', NOW, '--backend', server.match[1]] });
    const stats = () => JSON.parse(execFileSync(path.join(DESKTOP, 'server/wordgrove-server'), ['stats', '--data', data]));
    const end = Date.now() + 20000;
    let seen = stats();
    while ((seen.sessions < 1 || seen.records.login < 1) && Date.now() < end) {
      await sleep(250);
      seen = stats();
    }
    assert.ok(seen.sessions >= 1 && seen.records.open >= 1 && seen.records.login >= 1,
      `the server saw ${JSON.stringify(seen)}\n${game.log.slice(-15).join('\n')}`);
  } finally {
    await close();
    server.stop();
    fs.rmSync(data, { recursive: true, force: true });
  }
});

// A backend offering one update, made of the hot-update test set or of the set in `from`.
async function offerUpdate(data, more = [], from = path.join(ROOT, 'tests/scripts/hot-update')) {
  execFileSync(path.join(DESKTOP, 'tools/wordgrove-tool'), ['patch', 'make', '--from', from, '--version', '1',
    '--info', 'New Christmas words', '--out', path.join(data, 'pub')]);
  return start(path.join(DESKTOP, 'server/wordgrove-server'),
    ['serve', '--data', path.join(data, 'backend'), '--port', '0', '--config', path.join(ROOT, 'tests/scripts/hot-update.json'),
      '--patches', path.join(data, 'pub'), ...more], /listening on (http:\/\/[0-9.:]+)/);
}

test('a hot update downloaded in the page is kept in its storage', async () => {
  const data = tempDir('update');
  const server = await offerUpdate(data);
  const { browser, close } = await launch();
  try {
    const backend = ['--now', NOW, '--backend', server.match[1]];
    const game = await openGame(browser, served.url, { args: backend });
    await game.until((s) => s.endsWith('UI/HotUpdateDialog'), 15000, 'the update\'s announcement');
    await sleep(500);
    await game.click('HotUpdateDialog/Panel/OkBtn');
    await game.until((s) => s.endsWith('screens UI/HallBoard'), 10000, 'the restarted hall');
    await game.saved();
    server.stop();

    // Opened again with the server gone: the installed set is read from the page's storage.
    await game.page.reload();
    await game.until((s) => /screens UI\/HallBoard/.test(s), 30000, 'the game after a reload');
    await game.click('HallBoard/TopBar/SettingBtn');
    await game.until((s) => s.endsWith('UI/SettingDialog'), 5000, 'the settings');
    assert.equal(await game.ask('text SettingDialog/Panel/Version'), 'text SettingDialog/Panel/Version: 0.1.0.1');
  } finally {
    await close();
    server.stop();
    fs.rmSync(data, { recursive: true, force: true });
  }
});

test('a patch announcing more than its limit is refused in the page at once', async () => {
  const data = tempDir('update-large');
  // The backend as it is, but its patches announce a hundred megabytes, send a few bytes and
  // wait: only a refusal by the announced length ends the download in time.
  let upstream;
  const patches = [];
  const front = http.createServer((request, response) => {
    if (request.method === 'GET' && request.url.startsWith('/PatchDownload/')) {
      patches.push(request.url);
      response.writeHead(200, { 'Content-Length': String(100 << 20), 'Access-Control-Allow-Origin': '*' });
      response.write('the first bytes');
      return;  // the page must give up on its own
    }
    const relay = http.request({ host: upstream.hostname, port: upstream.port, path: request.url, method: request.method,
      headers: request.headers }, (answer) => { response.writeHead(answer.statusCode, answer.headers); answer.pipe(response); });
    request.pipe(relay);
  });
  await new Promise((resolve) => front.listen(0, '127.0.0.1', resolve));
  const backend = `127.0.0.1:${front.address().port}`;
  let server;
  let close = async () => {};
  try {
    server = await offerUpdate(data, ['--name', backend]);
    upstream = new URL(server.match[1]);
    let browser;
    ({ browser, close } = await launch());
    const game = await openGame(browser, served.url, { args: ['--now', NOW, '--backend', `http://${backend}`] });
    // The patches download before the update is announced: none is, the game plays on.
    const refused = () => game.log.some((line) => line.includes('the update stopped: Response too large'));
    const end = Date.now() + 15000;
    while (!refused() && Date.now() < end) await sleep(100);
    assert.ok(refused(), `patches asked for: ${patches.join(' ')}\n${game.log.slice(-15).join('\n')}`);
    assert.equal(patches.length, 1);
    assert.doesNotMatch(await game.state(), /HotUpdateDialog/);
  } finally {
    await close();
    front.closeAllConnections();
    front.close();
    server?.stop();
    fs.rmSync(data, { recursive: true, force: true });
  }
});

test('three fingers at once show and hide the developer panel, once a setting offers it', async () => {
  // The page is a release build: an update that sets "GM_TOOL" to "on" offers the panel.
  const data = tempDir('panel');
  const set = path.join(data, 'set');
  fs.mkdirSync(set);
  const defines = JSON.parse(fs.readFileSync(path.join(ROOT, 'assets/Resources/Defines.json'), 'utf8'));
  fs.writeFileSync(path.join(set, 'Defines.json'), JSON.stringify({ ...defines, GM_TOOL: 'on' }, null, 2));
  const server = await offerUpdate(data, [], set);
  const { browser, close } = await launch();
  try {
    const game = await openGame(browser, served.url, { view: PHONE_VIEW, args: ['--now', NOW, '--backend', server.match[1]] });
    const touches = await game.page.createCDPSession();
    const threeFingers = async () => {
      // All three put down in one event, as a hand does, away from the hall's buttons.
      const points = [100, 200, 300].map((x, id) => ({ x, y: 120, id }));
      await touches.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
      await sleep(100);
      await touches.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    const panelShown = async () => /: -?\d+ -?\d+$/.test(await game.ask('where GMTool/Content/Right'));

    await game.until((s) => s.endsWith('UI/HotUpdateDialog'), 15000, 'the update\'s announcement');
    await sleep(500);
    await game.tap('HotUpdateDialog/Panel/OkBtn');
    await game.until((s) => s.endsWith('screens UI/HallBoard'), 10000, 'the restarted hall');
    assert.equal(await panelShown(), false);
    await threeFingers();
    await game.until(() => true, 1000);
    const end = Date.now() + 3000;
    while (!(await panelShown()) && Date.now() < end) await sleep(100);
    assert.equal(await panelShown(), true, game.log.slice(-10).join('\n'));
    await threeFingers();
    await sleep(500);
    assert.equal(await panelShown(), false);
  } finally {
    await close();
    server.stop();
    fs.rmSync(data, { recursive: true, force: true });
  }
});
