// Plays the browser build in headless Chromium as a phone would, against a page already served:
//   node tests/web/browser-test.mjs URL [OUTDIR]
// (a) a first start without parameters, tapped through to home by touch, where a hidden page saves,
// as going to the background does; (b) level 0's winning replay through the page's address; (c) a
// reload keeps the win; (d) any page error, console error, failed request or game error line fails
// the run. Screenshots, the console and summary.json go to
// OUTDIR (default build-web/test-output). CHROMIUM overrides /usr/bin/chromium.
import fs from 'node:fs/promises';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pageUrl, outDir = 'build-web/test-output'] = process.argv.slice(2);
if (!pageUrl) {
  console.error('usage: node tests/web/browser-test.mjs URL [OUTDIR]');
  process.exit(2);
}

// A phone held upright whose canvas is 1080 x 1920 pixels: the screen the replays were recorded on
// (a replay's taps land where they were made only on a screen of its shape).
const PHONE = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const REPLAY = 'replays/level0_win.json';
const SIZE_GOAL = 10_000_000;  // bytes of wasm + data
// Generous for a slow machine, yet a stuck page fails in minutes.
const SECONDS = { firstFrame: 120, toHome: 180, tap: 30, levelStart: 120, play: 300, save: 30, whole: 900 };
// Game frames from the level's start to the mid-play screenshot; the winning replay runs 1500.
const MID_PLAY_FRAMES = 600;
// A page that has written nothing for this long is taken as settled; a hidden page must write sooner.
const QUIET_MS = 5000;

const consoleLines = [];
const problems = [];
const steps = [];
const checks = [];
const summary = { url: pageUrl, viewport: PHONE, steps, checks, problems };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class Failure extends Error {}

function failIfProblems() {
  if (problems.length) throw new Failure(`the page reported: ${problems[0]}`);
}

// Polls fn in the page every 100 ms until accept(its value); fails at once on any page problem and
// after `seconds` with what it was waiting for.
async function until(page, what, seconds, fn, accept = Boolean) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    failIfProblems();
    const value = await page.evaluate(fn);
    if (accept(value)) return value;
    if (Date.now() > end) throw new Failure(`waited ${seconds} s for ${what}`);
    await sleep(100);
  }
}

async function step(name, fn) {
  const start = Date.now();
  try {
    return await fn();
  } finally {
    steps.push({ name, ms: Date.now() - start });
  }
}

async function check(name, fn) {
  try {
    await fn();
    failIfProblems();
    checks.push({ name, passed: true });
    console.log(`PASS ${name}`);
    return true;
  } catch (e) {
    const reason = e instanceof Failure ? e.message : (e && e.stack) || String(e);
    checks.push({ name, passed: false, reason });
    console.log(`FAIL ${name}: ${reason}`);
    return false;
  }
}

function watch(page) {
  page.on('console', (msg) => {
    const text = msg.text();
    consoleLines.push(`${new Date().toISOString()} [${msg.type()}] ${text}`);
    // The game's own log reaches the console through stderr, one level-prefixed line each.
    if (msg.type() === 'error' || /^error: /.test(text)) problems.push(`console error: ${text}`);
  });
  page.on('pageerror', (err) => problems.push(`uncaught: ${err.message}`));
  page.on('error', (err) => problems.push(`the page crashed: ${err.message}`));
  page.on('requestfailed', (req) => {
    const reason = req.failure()?.errorText ?? 'failed';
    // A reload cancels what the old page was still fetching; that is no fault.
    if (reason !== 'net::ERR_ABORTED') problems.push(`request for ${req.url()} failed: ${reason}`);
  });
  page.on('response', (res) => {
    if (res.status() >= 400) problems.push(`HTTP ${res.status()} for ${res.url()}`);
  });
}

async function screenshot(page, name) {
  const file = path.join(outDir, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

// In every page before its scripts: where the game is, from its exported tapwalk_state()
// (app/web/PageState.cpp): {scene, popup, buttons: {name: [x, y]}, overlay: null | {id, title,
// close: null | [x, y]}}, places as fractions of the canvas.
function installStateProbe() {
  window.__state = () => {
    const f = window.Module && window.Module._tapwalk_state;
    return typeof f === 'function' ? JSON.parse(window.UTF8ToString(f())) : {};
  };
  window.__scene = () => window.__state().scene;
  window.__popup = () => window.__state().popup;
}

// Loads the page and waits for the game's first drawn frame.
async function open(page, query) {
  const url = new URL(query, pageUrl).href;
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: SECONDS.firstFrame * 1000 });
  const ms = await until(page, 'the first frame (window.tapwalk.firstFrameMs)', SECONDS.firstFrame,
    () => window.tapwalk && typeof window.tapwalk.firstFrameMs === 'number' && window.tapwalk.firstFrameMs);
  return ms;
}

// The page as a phone shows it: the canvas fills the screen, drawn at the device's pixel ratio, the
// page neither scrolls nor zooms, and the loading text is gone.
async function checkLayout(page) {
  await until(page, 'the loading text to go', 5, () => document.getElementById('status')?.hidden);
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    return {
      rect: { x: r.x, y: r.y, width: r.width, height: r.height },
      buffer: { width: canvas.width, height: canvas.height },
      ratio: window.devicePixelRatio,
      viewport: { width: window.innerWidth, height: window.innerHeight },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      touchAction: getComputedStyle(canvas).touchAction,
    };
  });
  summary.layout = layout;
  const { rect, buffer, ratio, viewport, scroll } = layout;
  const problemsFound = [];
  if (viewport.width !== PHONE.width || viewport.height !== PHONE.height)
    problemsFound.push(`the viewport is ${viewport.width} x ${viewport.height} CSS pixels, not the phone's ${PHONE.width} x ${PHONE.height} (viewport meta?)`);
  if (Math.abs(rect.x) > 0.5 || Math.abs(rect.y) > 0.5 ||
      Math.abs(rect.width - viewport.width) > 0.5 || Math.abs(rect.height - viewport.height) > 0.5)
    problemsFound.push(`the canvas covers ${JSON.stringify(rect)}, not the whole screen`);
  const want = { width: Math.round(rect.width * ratio), height: Math.round(rect.height * ratio) };
  if (Math.abs(buffer.width - want.width) > 1 || Math.abs(buffer.height - want.height) > 1)
    problemsFound.push(`the canvas draws ${buffer.width} x ${buffer.height} pixels, not ${want.width} x ${want.height} (CSS size x devicePixelRatio ${ratio})`);
  if (scroll.width > viewport.width || scroll.height > viewport.height)
    problemsFound.push(`the page scrolls: ${scroll.width} x ${scroll.height}`);
  if (layout.touchAction !== 'none') problemsFound.push(`the canvas's touch-action is ${layout.touchAction}`);
  if (problemsFound.length) throw new Failure(problemsFound.join('; '));
}

async function tapCanvas(page, at) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.x, y: b.y, width: b.width, height: b.height };
  });
  await page.touchscreen.tap(r.x + at.x * r.width, r.y + at.y * r.height);
}

// (a) A first start as a player sees it: the start-up scene runs to its ads, which a finger closes
// once their close button shows, then the story, which a finger skips, and home opens.
async function home(page) {
  summary.firstFrameMs = await step('home: load to first frame', () => open(page, './'));
  await checkLayout(page);
  await screenshot(page, 'web-first-frame');
  const closed = [];
  const seen = await step('home: start-up to the story or home, closing its ads', async () => {
    const end = Date.now() + SECONDS.toHome * 1000;
    for (;;) {
      const state = await until(page, 'the story, home or an ad to close', Math.max(1, (end - Date.now()) / 1000),
        () => window.__state(),
        (s) => ['PanelStory', 'PanelHome'].includes(s.popup) || !!s.overlay?.close);
      if (!state.overlay?.close) return state.popup;
      await tapCanvas(page, { x: state.overlay.close[0], y: state.overlay.close[1] });
      closed.push(state.overlay.title);
      await until(page, `the "${state.overlay.title}" placeholder to close after a tap on its close button`, SECONDS.tap,
        () => window.__state().overlay?.id ?? 0, (id) => id !== state.overlay.id);
    }
  });
  summary.adsClosedByTouch = closed;
  if (seen === 'PanelStory') {
    // The story pops in; let it settle before the finger comes.
    await sleep(1000);
    await screenshot(page, 'web-story');
    await step('home: skip the story by touch', async () => {
      const skip = (await page.evaluate(() => window.__state().buttons)).BtnSkip;
      if (!skip) throw new Failure('the story shows no Skip button (BtnSkip)');
      await tapCanvas(page, { x: skip[0], y: skip[1] });
      await until(page, 'home after tapping Skip', SECONDS.tap, () => window.__popup() === 'PanelHome');
    });
  }
  summary.storySkippedByTouch = seen === 'PanelStory';
  if (!closed.length && seen !== 'PanelStory') throw new Failure('home opened with nothing tapped: touch went untested');
  await sleep(1500);  // home's buttons slide in
  summary.screenshots.home = await screenshot(page, 'web-home');
}

// (b) Level 0 played by its winning replay from the page's address.
async function winLevel0(page) {
  await step('level 0: load to first frame', () => open(page, `./?level=0&replay=${REPLAY}`));
  await step('level 0: enter the level', () =>
    until(page, 'scene "Level 0"', SECONDS.levelStart, () => window.__scene() === 'Level 0'));
  // Counts the browser's frames, which are the game's: the replay runs one frame per animation frame.
  await page.evaluate(() => {
    window.__frames = 0;
    const tick = () => { window.__frames += 1; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const state = await step('level 0: play to mid-level', () =>
    until(page, `${MID_PLAY_FRAMES} frames of play`, SECONDS.play,
      () => ({ ended: !!window.tapwalk.result, frames: window.__frames }),
      (s) => s.ended || s.frames >= MID_PLAY_FRAMES));
  if (state.ended) throw new Failure(`the level ended within ${MID_PLAY_FRAMES} frames, before the mid-play screenshot`);
  summary.screenshots.midPlay = await screenshot(page, 'web-level0-mid');
  const result = await step('level 0: play to the end', () =>
    until(page, 'window.tapwalk.result', SECONDS.play, () => window.tapwalk.result));
  summary.result = result;
  const line = consoleLines.find((l) => l.includes(`tapwalk: level 0 (${REPLAY}): `));
  summary.resultLine = line;
  if (result.outcome !== 'win') throw new Failure(`the replay ended with ${JSON.stringify(result)}, not a win`);
  const expected = `tapwalk: level 0 (${REPLAY}): win at frame ${result.frame}`;
  if (!line || !line.endsWith(` ${expected}`))
    throw new Failure(`the console has ${line ? `"${line}"` : 'no result line'}, not "${expected}"`);
  await step('level 0: the win popup', async () => {
    await until(page, 'the win popup', SECONDS.tap, () => window.__popup() === 'PanelWin');
    await sleep(1500);  // its stars and buttons animate in
  });
  summary.screenshots.win = await screenshot(page, 'web-level0-win');
}

// In the page: the highest level open in the save record, or undefined while there is none.
function savedLevelMax() {
  try {
    return JSON.parse(window.tapwalk.saveJson()).CurrentLevelMax;
  } catch {
    return undefined;
  }
}

// (c) The win is in the browser's storage: after its sync, a reload starts with level 1 open.
async function saveKept(page) {
  await step('save: written and synced', async () => {
    await until(page, 'CurrentLevelMax >= 1 in saveJson()', SECONDS.save, savedLevelMax, (max) => max >= 1);
    const synced = await page.evaluate(() => window.tapwalk.saved);
    if (await page.evaluate(() => 'syncing' in window.tapwalk)) {
      await until(page, 'the IndexedDB sync (tapwalk.syncing false)', SECONDS.save, () => !window.tapwalk.syncing);
    } else {
      // Without the flag the sync may already have finished: wait a while for it to grow.
      const end = Date.now() + 5000;
      while (Date.now() < end && (await page.evaluate(() => window.tapwalk.saved)) <= synced) await sleep(100);
    }
  });
  await step('save: reload to first frame', () => open(page, './'));
  const max = await page.evaluate(savedLevelMax);
  summary.levelMaxAfterReload = max;
  if (!(max >= 1)) throw new Failure(`after the reload CurrentLevelMax is ${max}, the win was lost`);
}

// (a, at home) Another tab hides the page: the game pauses and saves at once, and the save reaches the
// browser's storage although the browser runs no frames for a hidden page. Headless Chromium never
// hides a page by itself, so the page is told it is hidden as the browser would tell it.
function setPageHidden(hidden) {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}

// Waits until the page has finished no IndexedDB write for `ms`; returns the count of writes then.
async function quietSaves(page, ms) {
  const end = Date.now() + SECONDS.save * 1000;
  let count = await page.evaluate(() => window.tapwalk.saved);
  let since = Date.now();
  for (;;) {
    failIfProblems();
    const now = await page.evaluate(() => ({ saved: window.tapwalk.saved, syncing: window.tapwalk.syncing }));
    if (now.saved !== count || now.syncing) {
      count = now.saved;
      since = Date.now();
    } else if (Date.now() - since >= ms) {
      return count;
    }
    if (Date.now() > end) throw new Failure(`the page kept writing to IndexedDB for ${SECONDS.save} s`);
    await sleep(100);
  }
}

async function hiddenPageSaves(page) {
  await step('hidden page: pause and save', async () => {
    // Reaching home saves as it goes; wait until nothing has been written for a while, so that the
    // write seen next is the pause's.
    const quiet = await quietSaves(page, QUIET_MS);
    await page.evaluate(setPageHidden, true);
    await until(page, `an IndexedDB write within ${QUIET_MS / 1000} s of hiding the page`, QUIET_MS / 1000,
      () => window.tapwalk.saved, (saved) => saved > quiet);
    await page.evaluate(setPageHidden, false);
  });
}

async function fileSize(name) {
  try {
    const res = await fetch(new URL(name, pageUrl), { method: 'HEAD' });
    return res.ok ? Number(res.headers.get('content-length')) : undefined;
  } catch {
    return undefined;
  }
}

async function main() {
  await fs.mkdir(outDir, { recursive: true });
  summary.screenshots = {};
  summary.sizes = { wasm: await fileSize('tapwalk.wasm'), data: await fileSize('tapwalk.data') };
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    protocolTimeout: 120_000,
    args: [
      '--enable-unsafe-swiftshader',
      '--use-angle=swiftshader',
      '--disable-dev-shm-usage',
      // Chromium's sandbox refuses to start as root (CI's case).
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  summary.browser = await browser.version();
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    watch(page);
    await page.evaluateOnNewDocument(installStateProbe);
    const atHome = await check('home by touch', () => home(page));
    if (atHome) await check('a hidden page saves', () => hiddenPageSaves(page));
    else checks.push({ name: 'a hidden page saves', passed: false, reason: 'home was not reached' });
    const won = await check('level 0 won by its replay', () => winLevel0(page));
    if (won) await check('the win kept after a reload', () => saveKept(page));
    else checks.push({ name: 'the win kept after a reload', passed: false, reason: 'level 0 was not won' });
    await check('no page error', () => {
      if (problems.length) throw new Failure(problems.join('\n'));
    });
    const { wasm, data } = summary.sizes;
    await check(`wasm + data within ${SIZE_GOAL / 1e6} MB`, () => {
      if (!(wasm > 0 && data > 0)) throw new Failure(`sizes unknown: ${JSON.stringify(summary.sizes)}`);
      if (wasm + data > SIZE_GOAL) throw new Failure(`${wasm} + ${data} = ${wasm + data} bytes`);
    });
  } finally {
    await browser.close();
  }
}

const watchdog = setTimeout(() => {
  console.log(`FAIL the whole test took more than ${SECONDS.whole} s`);
  process.exit(1);
}, SECONDS.whole * 1000);

try {
  await main();
} catch (e) {
  checks.push({ name: 'browser', passed: false, reason: (e && e.stack) || String(e) });
  console.log(`FAIL ${e && e.message}`);
}
clearTimeout(watchdog);
await fs.writeFile(path.join(outDir, 'console.log'), consoleLines.join('\n') + '\n');
await fs.writeFile(path.join(outDir, 'summary.json'), JSON.stringify(summary, null, 2) + '\n');
const passed = checks.filter((c) => c.passed).length;
const failed = checks.length - passed;
console.log(`first frame ${summary.firstFrameMs} ms; wasm ${summary.sizes.wasm} B, data ${summary.sizes.data} B`);
for (const s of steps) console.log(`  ${(s.ms / 1000).toFixed(1).padStart(6)} s  ${s.name}`);
console.log(`output in ${outDir}`);
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
