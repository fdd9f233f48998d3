// Runs input scripts on the suite's web page in headless Chromium and compares every shot, taken
// from the canvas, with the shot the native headless device takes of the same script: the same
// pixels. Usage:
//   node browser_shots.mjs NATIVE_SUITE WEB_SUITE WORK_DIR NODE_MODULES
// NODE_MODULES is the folder that holds playwright-core.
// Each case: the program, how the page reaches it (the launcher's keys, or the program on its
// own) and its script. Screens compared are those that stand still, as the browser's clock is
// the real one.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const [nativeSuite, webSuite, work, nodeModules] = process.argv.slice(2).map((p) => path.resolve(p));
const { chromium } = createRequire(path.join(nodeModules, 'index.js'))('playwright-core');

const cases = [
  { program: 'Launch', script: 'launch.script' },
  { program: 'Forge', page: '?program=Forge', script: 'forge.script' },
  { program: 'Swarm', launcher: ['Down', 'Enter'], script: 'swarm.script' },
  { program: 'Duet', launcher: ['Enter'], script: 'duet.script' },
];

const domKeys = { Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', PgUp: 'PageUp',
                  PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete', Esc: 'Escape', Space: ' ' };
const domKey = (name) => {
  if (name.startsWith('Alt-') && name.length === 5) return 'Alt+Key' + name[4];
  return domKeys[name] || name;
};

// The steps of a script: [kind, ...arguments]; blank lines and comments left out.
const parse = (text) => text.split('\n').flatMap((line) => {
  if (line.startsWith('type ')) return [...line.slice(5)].map((c) => ['key', c === ' ' ? 'Space' : c]);
  const words = line.trim().split(/\s+/).filter((w) => w !== '');
  const comment = words.findIndex((w) => w.startsWith('#'));
  if (comment >= 0) words.length = comment;
  return words.length ? [words] : [];
});

// RGB rows of a PNG of 8-bit RGB pixels, as the native device writes them.
const readPng = (file) => {
  const bytes = fs.readFileSync(file);
  let width = 0, height = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error(file + ': not 8-bit RGB');
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= 3 ? rgb[y * stride + i - 3] : 0;
      const b = y > 0 ? rgb[(y - 1) * stride + i] : 0;
      const c = i >= 3 && y > 0 ? rgb[(y - 1) * stride + i - 3] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rgb[y * stride + i] = (row[i] + predictor) & 255;
    }
  }
  return { width, height, rgb };
};

// The native run of the script in a copy of the program's folder; its shots land there.
const runNative = (program, script) => {
  const folder = path.join(work, 'native', program);
  fs.rmSync(folder, { recursive: true, force: true });
  fs.cpSync(program === 'Launch' ? nativeSuite : path.join(nativeSuite, program), folder, { recursive: true });
  fs.copyFileSync(path.join(here, script), path.join(folder, script));
  fs.mkdirSync(path.join(work, 'temp'), { recursive: true });
  try {
    execFileSync(path.join(folder, program), [], {
      cwd: folder, stdio: ['ignore', 'ignore', 'inherit'],
      env: { ...process.env, CELESTRA_DEVICE: 'headless', CELESTRA_SCRIPT: script, TEMP: path.join(work, 'temp') },
    });
  } catch (error) {
    throw new Error(`native ${program} ended with exit code ${error.status}`);
  }
  return folder;
};

// Until the program has taken the input and stands still: its events taken, nothing drawn and
// resting through a few frames.
// A step that ends the program settles when the program has gone.
const settle = async (page) => {
  let last = null;
  const program = (await page.evaluate(() => celestra.state())).program;
  for (let tries = 0; tries < 400; ++tries) {
    await page.waitForTimeout(50);
    const state = await page.evaluate(() => celestra.state());
    if (state.program !== program) return;
    if (last && state.events === 0 && state.frames === last.frames && state.rests >= last.rests + 2) return;
    last = state;
  }
  throw new Error(program + ' never came to rest');
};

const canvasPixels = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  return { width: image.width, height: image.height, rgba: Array.from(image.data) };
});

const compare = (web, native, name) => {
  if (web.width !== native.width || web.height !== native.height) {
    return `${name}: ${web.width}x${web.height} in the browser, ${native.width}x${native.height} natively`;
  }
  let differing = 0, first = '';
  for (let i = 0; i < web.width * web.height; ++i) {
    for (let k = 0; k < 3; ++k) {
      if (web.rgba[i * 4 + k] !== native.rgb[i * 3 + k]) {
        if (!differing) first = ` (first at ${i % web.width}, ${Math.floor(i / web.width)})`;
        ++differing;
        break;
      }
    }
  }
  return differing ? `${name}: ${differing} pixels differ${first}` : '';
};

const play = async (page, steps, shotOf) => {
  const box = await page.locator('#screen').boundingBox();
  const at = (x, y) => [box.x + (+x + 0.5) * box.width / 640, box.y + (+y + 0.5) * box.height / 480];
  for (const [kind, ...args] of steps) {
    if (kind === 'key') await page.keyboard.press(domKey(args[0]));
    else if (kind === 'click' || kind === 'rclick' || kind === 'dclick') {
      const button = kind === 'rclick' ? 'right' : 'left';
      await page.mouse.click(...at(args[0], args[1]), { button, clickCount: kind === 'dclick' ? 2 : 1 });
    } else if (kind === 'press') {
      await page.mouse.move(...at(args[0], args[1]));
      await page.mouse.down();
    } else if (kind === 'move') await page.mouse.move(...at(args[0], args[1]));
    else if (kind === 'release') await page.mouse.up();
    else if (kind === 'wait') await page.waitForTimeout(+args[0]);
    else if (kind === 'shot') {
      await settle(page);
      await shotOf(args[0], await canvasPixels(page));
      continue;
    } else throw new Error('unknown step ' + kind);
    await settle(page);
  }
};

const browser = await chromium.launch({
  executablePath: process.env.CELESTRA_CHROMIUM || '/usr/bin/chromium',
  args: ['--allow-file-access-from-files', '--no-sandbox'],
});
const failures = [];
for (const test of cases) {
  const script = fs.readFileSync(path.join(here, test.script), 'utf8');
  const folder = runNative(test.program, test.script);
  const context = await browser.newContext();  // a browser store of its own for each case
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto('file://' + path.join(webSuite, 'celestra.html') + (test.page || ''));
  await settle(page);
  await play(page, (test.launcher || []).map((k) => ['key', k]), null);
  let shots = 0;
  await play(page, parse(script), async (name, pixels) => {
    ++shots;
    const difference = compare(pixels, readPng(path.join(folder, name)), `${test.program} ${name}`);
    if (difference) failures.push(difference);
  });
  failures.push(...errors.map((e) => `${test.program}: page error ${e}`));
  console.log(`${test.program}: ${shots} shots compared`);
  await context.close();
}
await browser.close();
if (failures.length) {
  console.error(failures.join('\n'));
  process.exit(1);
}
console.log('The browser shows every shot as the native device does.');
