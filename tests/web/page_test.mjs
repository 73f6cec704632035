// The page in a real browser: Playwright (core) drives Debian's chromium, headless with software
// WebGL, against the page served on 127.0.0.1.
//   node page_test.mjs URL             the short checks (CI)
//   node page_test.mjs URL --story     also the whole story, played by itself for one seed
//   node page_test.mjs URL --story --shots DIR [--landscape]  with a picture of every screen
// Points are on the 768 x 1024 portrait canvas (y up); the screens' layers are squeezed to 0.8
// in y about the centre, so the menu's play button (477, 254) is touched at (477, 305.6).
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

const url = process.argv[2];
const story = process.argv.includes('--story');
const shotsAt = process.argv.indexOf('--shots');  // with --story
const shotsDir = shotsAt > 0 ? process.argv[shotsAt + 1] : '';
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
  // Sound only after a touch, as on a phone; WebGL from SwiftShader (no GPU here).
  args: ['--autoplay-policy=user-gesture-required', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--no-sandbox'],
});

let failures = 0;
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failures++;
    console.log(`FAIL ${name}: ${e.stack || e}`);
  }
}

// A page of the given CSS size at twice the pixel ratio, with its log kept for a failure.
async function open(width, height, query = '') {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  page.log = log;
  await page.goto(url + query);
  await page.waitForFunction(() => window.Module && Module.frames > 0, null, { timeout: 30000 });
  return { context, page };
}

const journal = (page) => page.evaluate(() => Module.journal.map((l) => JSON.parse(l)));
const scenes = async (page) => (await journal(page)).filter((e) => e.event === 'scene').map((e) => e.class);
async function waitForScene(page, name, timeout = 20000) {
  await page.waitForFunction((n) => Module.journal.some((l) => l.includes(`"class":"${n}"`)), name, { timeout });
}
// The game's clock runs with the page's (each frame steps the time it took).
const seconds = (page, s) => page.waitForTimeout(s * 1000);
// A touch on a canvas point, through the letterbox the page shows it in.
async function tap(page, x, y) {
  const box = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const design = box.w > box.h ? { w: 1024, h: 768 } : { w: 768, h: 1024 };
  const s = Math.min(box.w / design.w, box.h / design.h);
  const left = (box.w - design.w * s) / 2, top = (box.h - design.h * s) / 2;
  await page.mouse.click(left + x * s, top + (design.h - y) * s);
}
// Pixels of the canvas, read in the animation frame right after the game drew (a WebGL canvas
// keeps its picture only until the frame is shown). Points are in canvas pixels.
const canvasPixels = (page, points) => page.evaluate((pts) => new Promise((done) => requestAnimationFrame(() => {
  const g = document.createElement('canvas').getContext('2d');
  g.canvas.width = canvas.width; g.canvas.height = canvas.height;
  g.drawImage(canvas, 0, 0);
  done(pts.map(([x, y]) => [...g.getImageData(x, y, 1, 1).data].slice(0, 3)));
})), points);
const audioState = (page) => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext) ?
  Module.SDL2.audioContext.state : 'none');

await check('first frame, crisp at the pixel ratio, play reaches the level select, sound after the touch', async () => {
  const { context, page } = await open(480, 640);
  const first = await page.evaluate(() => Module.firstFrameAt);
  console.log(`     first frame ${first.toFixed(0)} ms after navigation`);
  const size = await page.evaluate(() => [canvas.width, canvas.height]);
  assert.deepEqual(size, [960, 1280], 'the canvas draws at twice its CSS size');
  await waitForScene(page, 'MainScreen');
  assert.notEqual(await audioState(page), 'running', 'no sound before a touch');
  await seconds(page, 2.5);  // the menu listens from 2 s
  await tap(page, 477, 305.6);
  await waitForScene(page, 'LevelScreen');
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext &&
    Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  // The level select's picture is on the canvas once it has faded in: a grid of its pixels
  // shows many colours.
  const grid = [];
  for (let x = 40; x < 960; x += 80) for (let y = 40; y < 1280; y += 80) grid.push([x, y]);
  let colours = 0;
  for (let i = 0; i < 30 && colours <= 20; i++, await seconds(page, 0.1))
    colours = new Set((await canvasPixels(page, grid)).map((p) => p.join())).size;
  assert.ok(colours > 20, `the canvas shows a picture (${colours} colours)`);
  await context.close();
});

await check('the store survives a reload', async () => {
  const { context, page } = await open(480, 640);
  await waitForScene(page, 'MainScreen');
  await page.waitForFunction(() => Module.savesWritten > 0 && !Module.savesWriting, null, { timeout: 10000 });
  const saved = await page.evaluate(() => FS.readFile('/saves/store.xml', { encoding: 'utf8' }));
  assert.match(saved, /AdScaleRatio/);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.savesReady, null, { timeout: 30000 });
  const kept = await page.evaluate(() => Module.savesAtStart['store.xml']);
  assert.equal(kept, saved, 'the reloaded page found the store as it was saved');
  await context.close();
});

await check('the canvas follows the page from portrait to landscape, the picture letterboxed', async () => {
  const { context, page } = await open(480, 640);
  await waitForScene(page, 'MainScreen');
  await page.setViewportSize({ width: 800, height: 450 });
  await page.waitForFunction(() => canvas.width === 1600 && canvas.height === 900, null, { timeout: 5000 });
  // The portrait picture stays whole in the middle: bars of the plum colour at both sides.
  await page.waitForTimeout(300);
  const sides = await canvasPixels(page, [[20, 450], [1580, 450]]);
  for (const p of sides) assert.deepEqual(p, [46, 26, 40], 'a bar beside the picture');
  await context.close();
});

await check('the quit popup\'s yes shows the end screen, and play again starts anew', async () => {
  const { context, page } = await open(480, 640);
  await waitForScene(page, 'MainScreen');
  await seconds(page, 2.5);
  await page.keyboard.press('Escape');
  await page.waitForTimeout(500);
  await tap(page, 495, 434.4);  // the popup's yes: (321, 53) in the 420 x 300 panel at the centre
  await page.waitForFunction(() => Module.ended === true, null, { timeout: 10000 });
  assert.ok(await page.isVisible('#again'), 'the end screen has its play again button');
  assert.ok(!(await page.isVisible('#canvas')));
  await page.click('#again');
  await page.waitForFunction(() => window.Module && Module.frames > 0 && !Module.ended, null, { timeout: 30000 });
  await context.close();
});

// Frames a second on every screen: the journal's scene changes cut the run into screens.
function framesPerScreen(samples) {
  const out = [];
  for (let i = 0; i + 1 < samples.length; i++) {
    const a = samples[i], b = samples[i + 1];
    const seconds = (b.at - a.at) / 1000;
    if (seconds > 0.5) out.push({ screen: a.scene, seconds, fps: (b.frames - a.frames) / seconds });
  }
  return out;
}

// The whole story, played by itself for one seed, in portrait (or landscape with --landscape):
// frames a second on every screen, and with --shots a picture of each screen past its fade in.
if (story) {
  const landscape = process.argv.includes('--landscape');
  const [w, h] = landscape ? [800, 600] : [480, 640];
  await check(`the whole story plays itself in the page (seed 1, ${landscape ? 'landscape' : 'portrait'})`, async () => {
    const { context, page } = await open(w, h, '?autoplay&seed=1');
    await page.evaluate(() => {
      Module.screens = [{ scene: 'start', frames: Module.frames, at: performance.now() }];
      const push = Module.journal.push.bind(Module.journal);
      Module.journal.push = (line) => {
        if (line.includes('"event":"scene"'))
          Module.screens.push({ scene: JSON.parse(line).class, frames: Module.frames, at: performance.now() });
        return push(line);
      };
    });
    if (shotsDir) fs.mkdirSync(shotsDir, { recursive: true });
    const shape = landscape ? 'landscape' : 'portrait';
    let shots = 0, seen = 1;
    const deadline = Date.now() + 25 * 60 * 1000;
    while (!(await page.evaluate(() => Module.ended === true))) {
      assert.ok(Date.now() < deadline, 'the story ends within 25 minutes: ' +
        (await page.evaluate(() => Module.screens.map((s) => s.scene).join(' '))));
      const list = await page.evaluate(() => Module.screens.map((s) => s.scene));
      if (shotsDir && list.length > seen) {
        seen = list.length;
        await page.waitForTimeout(1200);  // past the fade in (the level select shows for under 2 s)
        const name = `${shape}-${String(++shots).padStart(2, '0')}-${list[list.length - 1]}.png`;
        await page.screenshot({ path: path.join(shotsDir, name) });
      }
      await page.waitForTimeout(250);
    }
    if (shotsDir) await page.screenshot({ path: path.join(shotsDir, `${shape}-end.png`) });
    const samples = await page.evaluate(() => [...Module.screens, { scene: 'end', frames: Module.frames, at: Module.endedAt }]);
    const log = page.log.join('\n');
    assert.match(log, /the story is done/, 'the autoplayer finished the story');
    for (const s of framesPerScreen(samples)) console.log(`     ${s.screen.padEnd(16)} ${s.fps.toFixed(1)} fps over ${s.seconds.toFixed(1)} s`);
    const first = samples[0], last = samples[samples.length - 1];
    console.log(`     whole story: ${((last.frames - first.frames) / ((last.at - first.at) / 1000)).toFixed(1)} fps`);
    await context.close();
  });
}

await browser.close();
process.exit(failures ? 1 : 0);
