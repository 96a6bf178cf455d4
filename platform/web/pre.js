// The page's side of the game: the options from the address, the data folder kept in the
// browser's lasting storage, sound started by the first touch, and the questions the tests ask.

// Each `arg` in the address is one command-line argument: wordgrove.html?arg=--now&arg=2026-12-24T10:00:00
Module.arguments = new URLSearchParams(location.search).getAll('arg');

Module.preRun = [].concat(Module.preRun || [], () => {
  ENV.WORDGROVE_ASSETS = '/assets';
  // The data folder is /data/wordgrove: memory while the game runs, copied to IndexedDB
  // after every save and read back from it before the game starts.
  ENV.XDG_DATA_HOME = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('wordgrove-storage');
  FS.syncfs(true, (error) => {
    if (error) console.error('wordgrove: the saved game could not be read from the browser storage: ' + error);
    removeRunDependency('wordgrove-storage');
  });
});

(() => {
  let copying = false, again = false, scheduled = false, waiting = [];
  const copy = () => {
    scheduled = false;
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, (error) => {
      copying = false;
      if (error) console.error('wordgrove: the game could not be saved to the browser storage: ' + error);
      if (again) { again = false; copy(); return; }
      const done = waiting; waiting = [];
      done.forEach((resolve) => resolve());
    });
  };
  // Called by the game after each save; the copy starts once the frame gives the page its turn.
  Module.wgPersist = () => {
    if (!scheduled) { scheduled = true; setTimeout(copy, 0); }
  };
  // A tab being hidden or closed may be the last chance.
  addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden' && Module.wgPersist) Module.wgPersist(); });

  // Browsers keep sound off until the player touches the page: the first touch, click or key
  // starts it.
  const startSound = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  };
  for (const kind of ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'])
    addEventListener(kind, startSound, { capture: true, passive: true });

  const ask = (question) => {
    if (!Module.calledRun) return 'error: the game is still loading';
    const text = Module.stringToNewUTF8(question);
    try { return Module.UTF8ToString(Module._wg_page_query(text)); } finally { Module._free(text); }
  };
  // What the browser tests use: questions to the game, where a screen point lies on the page,
  // and a promise kept once every save has reached the browser storage.
  window.wordgrove = {
    ask,
    toPage(x, y) {
      const canvas = Module.canvas, box = canvas.getBoundingClientRect();
      return { x: box.left + x * box.width / canvas.width, y: box.top + (canvas.height - y) * box.height / canvas.height };
    },
    saved() {
      if (!scheduled && !copying) return Promise.resolve();
      return new Promise((resolve) => waiting.push(resolve));
    },
    soundState() { const c = Module.SDL2 && Module.SDL2.audioContext; return c ? c.state : 'none'; },
  };
})();
