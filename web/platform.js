// Runs inside kitrace.js before the game starts. The data directory lives on IndexedDB: it is
// read back before main() and written out shortly after every change the game commits, and
// once more when the page goes away.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.arguments = Module.arguments || ['--data-dir', '/data', '--assets', '/assets'];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('kitrace-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('kitrace: cannot read the saved game: ' + err);
    removeRunDependency('kitrace-data');
    // IDBFS writes out only what changed since the last sync, so a sync every half second is
    // cheap and a committed write reaches IndexedDB within that time.
    setInterval(function () { Module.kitraceStorage.sync(); }, 500);
  });
});

Module.kitraceStorage = (function () {
  var syncing = false, again = false, synced = 0, waiting = [];
  // done(err), if given, is called once everything written so far has reached IndexedDB.
  function sync(done) {
    if (done) waiting.push(done);
    if (syncing) { again = true; return; }
    syncing = true;
    var served = waiting.splice(0);
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('kitrace: cannot store the saved game: ' + err);
      else synced++;
      served.forEach(function (f) { f(err); });
      if (again || waiting.length) { again = false; sync(); }
    });
  }
  return { sync: sync, syncedCount: function () { return synced; } };
})();

var flushStorage = function () { Module.kitraceStorage.sync(); };
document.addEventListener('visibilitychange', function () { if (document.hidden) flushStorage(); });
window.addEventListener('pagehide', flushStorage);

// Browsers start audio only after a touch or a click: resume SDL's audio context on the first one.
(function () {
  var resume = function () {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  };
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
})();
