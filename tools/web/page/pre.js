// Runs in the page before the game starts (emscripten's pre-js): the browser's own gestures off,
// sound on the first touch, the saved game read from the browser's storage, the page's options,
// and the test hook.
(function () {
  // Outside a page (node, for a headless run of the same build) the command line holds.
  if (typeof document === 'undefined') return;
  const canvas = document.getElementById('canvas');
  Module.canvas = canvas;

  // No zoom, scroll, text selection or long-press menu: every touch belongs to the game.
  const block = (event) => event.preventDefault();
  for (const type of ['gesturestart', 'gesturechange', 'gestureend', 'contextmenu', 'dblclick', 'selectstart']) {
    document.addEventListener(type, block, {passive: false});
  }
  document.addEventListener('touchmove', block, {passive: false});
  document.addEventListener('wheel', (event) => { if (event.ctrlKey) event.preventDefault(); }, {passive: false});

  // Browsers start sound only after a touch, click or key: the first one resumes it.
  const startSound = () => {
    const sdl = Module.SDL2;
    const context = sdl && (sdl.audioContext || (sdl.audio && sdl.audio.context));
    if (context && context.state === 'suspended') context.resume();
  };
  for (const type of ['touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown']) {
    document.addEventListener(type, startSound, {capture: true, passive: true});
  }

  // The log's levels go to the console's: only errors are errors.
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => {
    if (text.startsWith('[warning]')) console.warn(text);
    else if (text.startsWith('[info]') || text.startsWith('[debug]')) console.log(text);
    else console.error(text);
  };

  // Options from the address: a scene to open, a seed and the log's level (for tests and demos),
  // and which renderer draws. Only these, and only in their plain forms.
  const query = new URLSearchParams(location.search);
  const args = ['--data-dir', '/persistent'];
  const scene = query.get('scene');
  if (scene && /^[A-Za-z0-9_]{1,64}$/.test(scene)) args.push('--scene', scene);
  const seed = query.get('seed');
  if (seed && /^[0-9]{1,19}$/.test(seed)) args.push('--seed', seed);
  const log = query.get('log');
  if (log && /^(debug|info|warning|error|off)$/.test(log)) args.push('--log-level', log);
  Module.arguments = args;
  const renderer = query.get('renderer');
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    if (renderer === 'software' || renderer === 'gpu') ENV.PUDDLE_RENDERER = renderer;
    // The saved game lives in IndexedDB; the game starts once it has been read.
    FS.mkdir('/persistent');
    FS.mount(IDBFS, {}, '/persistent');
    addRunDependency('persistent-data');
    FS.syncfs(true, (error) => {
      if (error) console.warn('The saved game could not be read from the browser storage: ' + error);
      removeRunDependency('persistent-data');
    });
  });

  let started = false;
  Module.onRuntimeInitialized = () => {
    started = true;
    const loading = document.getElementById('loading');
    if (loading) loading.remove();
  };

  // The test hook: what a test driving the page may ask between frames.
  Module.onPersistentDataWritten = () => { window.slimeTest.persistentWrites += 1; };
  const text = (pointer) => {
    const answer = UTF8ToString(pointer);
    Module._free(pointer);
    return answer;
  };
  window.slimeTest = {
    persistentWrites: 0,
    scene() { return started ? text(Module.ccall('slime_web_scene', 'number', [], [])) : ''; },
    // Since resetFrameTimes(): {frames, meanMs, p95Ms, maxMs} of the time each frame took to make,
    // and {meanMs, p95Ms, maxMs} of the time from one frame's start to the next (the pace kept).
    frameTimes() {
      const none = {frames: 0, meanMs: 0, p95Ms: 0, maxMs: 0, interval: {meanMs: 0, p95Ms: 0, maxMs: 0}};
      if (!started) return none;
      const out = Module._malloc(32);
      try {
        Module.ccall('slime_web_frame_times', null, ['number', 'number'], [out, 0]);
        const f = (i) => HEAPF32[(out >> 2) + i];
        return {frames: f(0), meanMs: f(1), p95Ms: f(2), maxMs: f(3), interval: {meanMs: f(5), p95Ms: f(6), maxMs: f(7)}};
      } finally {
        Module._free(out);
      }
    },
    resetFrameTimes() { if (started) Module.ccall('slime_web_frame_times', null, ['number', 'number'], [0, 1]); },
    // "" when the expectation holds ("scene Top", "object @Canvas/Play visible"), else why not.
    check(expectation) { return started ? text(Module.ccall('slime_web_check', 'number', ['string'], [expectation])) : 'the page is still loading'; },
    // Where to tap the object in the page's CSS pixels, or null.
    tapPoint(path) {
      if (!started) return null;
      const out = Module._malloc(8);
      try {
        if (!Module.ccall('slime_web_tap_point', 'number', ['string', 'number'], [path, out])) return null;
        const box = canvas.getBoundingClientRect();
        return {x: box.left + HEAPF32[out >> 2] * box.width, y: box.top + HEAPF32[(out >> 2) + 1] * box.height};
      } finally {
        Module._free(out);
      }
    },
  };
})();
