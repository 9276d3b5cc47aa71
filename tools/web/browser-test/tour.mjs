// The browser tour: the web build in Debian's headless chromium at a phone's size with touch,
// played by taps like a child's and a grown-up's (notice, title, a game, the header menu, the
// gate, the settings, the questions page, the timer page, and the notice's confirmation kept after
// a reload). Each screen is checked through the page's test hook and saved as a screenshot; any
// console error fails it.
//   node tour.mjs URL OUT_FOLDER [--renderer software|gpu] [--every-game] [--measure-seconds N]
// --every-game: after the game, each of the eighteen is chosen in the header menu, tapped for a
// while and shot (what only the browser's build gets wrong shows up in one of them).
// --measure-seconds: how long game 1's frame times are taken (default 3).
// Prints the figures it measured (bytes downloaded and time from load to the interactive title,
// frame times in a game) as JSON.
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [url, outDir, ...rest] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node tour.mjs URL OUT_FOLDER [--renderer software|gpu] [--every-game] [--measure-seconds N]');
  process.exit(2);
}
const renderer = rest.includes('--renderer') ? rest[rest.indexOf('--renderer') + 1] : '';
const everyGame = rest.includes('--every-game');
const measureSeconds = rest.includes('--measure-seconds') ? Number(rest[rest.indexOf('--measure-seconds') + 1]) : 3;
fs.mkdirSync(outDir, {recursive: true});

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling',
         '--disable-renderer-backgrounding'],
});
const problems = [];
const figures = {};
let step = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push('console error: ' + message.text());
  });
  page.on('pageerror', (error) => problems.push('page error: ' + (error.stack || error.message)));
  page.on('requestfailed', (request) => problems.push('request failed: ' + request.url()));

  const fail = (why) => {
    throw new Error(why);
  };
  // Waits until the expectation holds in the game (polled between frames), at most `seconds`.
  const until = async (expectation, seconds = 30) => {
    try {
      await page.waitForFunction((e) => window.slimeTest && window.slimeTest.check(e) === '', {polling: 100, timeout: seconds * 1000}, expectation);
    } catch {
      const seen = await page.evaluate((e) => (window.slimeTest ? window.slimeTest.check(e) : 'no test hook'), expectation);
      fail(`"${expectation}" did not hold within ${seconds} s: ${seen}`);
    }
  };
  const expect = async (expectation) => {
    const seen = await page.evaluate((e) => window.slimeTest.check(e), expectation);
    if (seen !== '') fail(`"${expectation}": ${seen}`);
  };
  const tap = async (objectPath) => {
    const point = await page.evaluate((p) => window.slimeTest.tapPoint(p), objectPath);
    if (!point) fail(`cannot tap ${objectPath}: it is not on the screen`);
    await page.touchscreen.tap(point.x, point.y);
  };
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const shot = async (name) => {
    step += 1;
    const file = path.join(outDir, `${String(step).padStart(2, '0')}-${name}.png`);
    await page.screenshot({path: file, captureBeyondViewport: false});
  };

  // What the page downloads up to the interactive title, as sent (compressed where the server
  // compresses): the network's own count of each answer's bytes.
  const network = await page.createCDPSession();
  await network.send('Network.enable');
  let downloadBytes = 0;
  network.on('Network.loadingFinished', (event) => { downloadBytes += event.encodedDataLength; });

  // Seed 5: the title's play button opens game 1 first, as in the desktop tour.
  const query = '?seed=5' + (renderer ? `&renderer=${renderer}` : '');
  const started = Date.now();
  await page.goto(url + query, {waitUntil: 'load'});
  // The notice on the first start, then the title.
  await until('scene Title', 60);
  await until('object @Canvas/Frame/Notice visible');
  await until('object @Canvas/LoadButton visible');
  await shot('notice');
  await tap('@Canvas/LoadButton');
  // Sound plays once the first touch is made. (Headless chromium lets the page's sound start
  // without one, so this shows the sound running, not that the touch was what started it.)
  await page.waitForFunction(() => {
    const sdl = window.Module && Module.SDL2;
    return sdl && sdl.audioContext && sdl.audioContext.state === 'running';
  }, {timeout: 5000}).catch(() => fail('no sound after the first touch'));
  await until('scene Top');
  await until('object @Canvas/PlayButton visible');
  figures.loadToInteractiveTitleSeconds = (Date.now() - started) / 1000;
  figures.downloadBytes = downloadBytes;
  await shot('title');

  // A game: taps here and there, then its frame times while it plays.
  await tap('@Canvas/PlayButton');
  await until('object @MenuCanvas/Header/MenuButton visible');
  figures.game = await page.evaluate(() => window.slimeTest.scene());
  for (const [x, y] of [[195, 420], [120, 600], [280, 300], [195, 700], [90, 250]]) {
    await page.touchscreen.tap(x, y);
    await pause(400);
  }
  await page.evaluate(() => window.slimeTest.resetFrameTimes());
  await pause(measureSeconds * 1000);
  figures.gameFrameMs = await page.evaluate(() => window.slimeTest.frameTimes());
  figures.canvasPixels = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
  await shot('game');

  if (everyGame) {
    for (let n = 1; n <= 18; n++) {
      const game = `Game${String(n).padStart(2, '0')}`;
      const pageName = n <= 9 ? 'Page1' : 'Page2';
      await tap('@MenuCanvas/Header/MenuButton');
      await until('object @MenuCanvas/Panel visible');
      if (pageName === 'Page2') {
        await tap('@MenuCanvas/Panel/ArrowRight');
        await until('object @MenuCanvas/Panel/Pages/Page2 visible');
        await pause(700);  // the page slides in
      }
      await tap(`@MenuCanvas/Panel/Pages/${pageName}/${game}/Button`);
      await until(`scene ${game}`);
      await until('object @MenuCanvas/Panel inactive');
      await pause(1500);
      for (const [x, y] of [[195, 420], [120, 600], [280, 300], [195, 700], [90, 250], [300, 560]]) {
        await page.touchscreen.tap(x, y);
        await pause(350);
      }
      await pause(1000);
      await expect(`scene ${game}`);
      await shot(game.toLowerCase());
    }
  }

  // The header menu, and back to the title through it.
  await tap('@MenuCanvas/Header/MenuButton');
  await until('object @MenuCanvas/Panel visible');
  await shot('menu');
  await tap('@MenuCanvas/Panel/ToTitle/Button');
  await until('scene Top');
  await until('object @Canvas/PlayButton visible');

  // The settings behind the gate (three taps on the star it names), then the timer page.
  await tap('@Canvas/SettingsButton');
  await until('object @ParentalGate/Panel visible');
  await until('object @ParentalGate/Panel/ColorName visible');
  await pause(1000);  // the stars take taps once the gate has come in
  await shot('gate');
  for (let i = 0; i < 3; i++) {
    await tap('@ParentalGate.CorrectStar');
    await pause(600);
  }
  await until('scene TopSettings');
  await pause(500);
  await shot('settings');
  // The questions page: the game's own page in the frame over the canvas, then back.
  await tap('@Canvas/List/EntryFAQ');
  await until('scene FAQ');
  await page.waitForFunction(() => {
    const frame = document.getElementById('page-frame');
    // (its document has no origin of its own: the page reads what it was given, not what it shows)
    return frame && frame.style.display === 'block' && frame.srcdoc.includes('FAQ');
  }, {timeout: 10000}).catch(() => fail('the questions page does not show in its frame'));
  await pause(500);
  await shot('faq');
  await tap('@Canvas/Header/Back');
  await until('scene TopSettings');
  await page.waitForFunction(() => !document.getElementById('page-frame'), {timeout: 5000})
      .catch(() => fail('the questions page stays over the settings'));
  await pause(500);
  await tap('@Canvas/List/EntryTimerSettings');
  await until('scene TimerSettings');
  await until('object @Canvas/Choices/Ten/Button onscreen');
  await pause(500);
  // Ten minutes chosen.
  await tap('@Canvas/Choices/Ten/Button');
  await until('object @Canvas/Choices/Ten/Indicator/Mark active');
  // The old choice's mark goes out a few frames after the new one comes on.
  await until('object @Canvas/Choices/Off/Indicator/Mark inactive', 5);
  await shot('timer');
  // The store is kept in the browser's storage: the notice's confirmation was written there when
  // it was tapped, and after a reload the title opens without it. (The timer lives only as long as
  // the page: it is not kept.)
  await page.waitForFunction(() => window.slimeTest.persistentWrites > 0, {timeout: 10000});
  await page.reload({waitUntil: 'load'});
  await until('scene Top', 60);
  await until('object @Canvas/PlayButton visible');
  await shot('title-after-reload');
} catch (error) {
  problems.push(String(error && error.message ? error.message : error));
} finally {
  await browser.close();
}
console.log(JSON.stringify({renderer: renderer || 'default', screenshots: step, figures}, null, 1));
if (problems.length > 0) {
  for (const p of problems) console.error('FAIL: ' + p);
  console.error(`browser tour: failed after ${step} screenshots`);
  process.exit(1);
}
console.log(`browser tour: passed (${step} screenshots in ${outDir})`);
