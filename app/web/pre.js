// Runs in the page before the game starts: the save in the browser's storage, the address's level
// and replay handed to the game as its arguments, and the page's side of window.tapwalk.
//   index.html?level=N&replay=replays/levelN_win.json   plays the replay on level N (see WebMain.cpp)
//   window.tapwalk.result        {outcome: "win"|"lose"|"running"|"error", frame, message}
//   window.tapwalk.firstFrameMs  milliseconds from the page's start to its first drawn frame
//   window.tapwalk.saveJson()    the save record as the store keeps it, as JSON text
//   window.tapwalk.saved         IndexedDB writes finished; .syncing while one is due or running

var tapwalk = (window.tapwalk = window.tapwalk || {});
tapwalk.result = null;
tapwalk.firstFrameMs = null;
tapwalk.saved = 0;
tapwalk.syncing = false;
tapwalk.saveJson = function () {
  var text = Module['_tapwalk_save_json'] ? UTF8ToString(Module['_tapwalk_save_json']()) : '';
  return text === '' ? null : text;
};

// The game's half of the page, called from C++ (app/web/WebPage.cpp).
var tapwalkPage = {
  kSaveDir: '/save',
  writing: false,
  again: false,

  // window.tapwalk.result: {outcome, frame} for a replay played, {outcome: "error", message}.
  setResult: function (outcome, frame, message) {
    tapwalk.result = outcome === 'error' ? { outcome: outcome, message: message } : { outcome: outcome, frame: frame };
  },

  // A replay holds only on a screen of the shape it was recorded on: the canvas becomes the largest
  // box of exactly that shape (w:h in lowest terms) inside its place, centred, also after a resize.
  fitCanvas: function (w, h) {
    var canvas = Module['canvas'];
    if (!canvas || !canvas.parentElement) return;
    var gcd = function (a, b) { return b ? gcd(b, a % b) : a; };
    var g = gcd(w, h), a = w / g, b = h / g;
    var fit = function () {
      var room = canvas.parentElement;
      var k = Math.floor(Math.min(room.clientWidth / a, room.clientHeight / b));
      var cw = k >= 1 ? k * a : Math.floor(Math.min(room.clientWidth, room.clientHeight * w / h));
      var ch = k >= 1 ? k * b : Math.floor(cw * h / w);
      canvas.style.width = cw + 'px';
      canvas.style.height = ch + 'px';
      canvas.style.margin = Math.floor((room.clientHeight - ch) / 2) + 'px auto 0';
    };
    fit();
    window.addEventListener('resize', fit);  // before SDL's own listener, which then reads the size
  },

  // Copies the save folder to IndexedDB. One write at a time; a save made meanwhile is written by
  // one more write after it, so the last one always reaches the storage.
  requestSync: function () {
    tapwalk.syncing = true;
    if (tapwalkPage.writing) {
      tapwalkPage.again = true;
      return;
    }
    tapwalkPage.writing = true;
    FS.syncfs(false, function (err) {
      tapwalkPage.writing = false;
      if (err) console.warn('tapwalk: the save could not be written to the browser storage: ' + err);
      else tapwalk.saved++;
      if (tapwalkPage.again) {
        tapwalkPage.again = false;
        tapwalkPage.requestSync();
      } else {
        tapwalk.syncing = false;
      }
    });
  },
};

// The address's parameters become the game's arguments: --level N --replay FILE.
(function () {
  var args = [];
  var params = new URLSearchParams(window.location.search);
  ['level', 'replay'].forEach(function (name) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  });
  Module['arguments'] = (Module['arguments'] || []).concat(args);
})();

// The save folder is the browser's storage, read back before the game starts.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  FS.mkdir(tapwalkPage.kSaveDir);
  FS.mount(IDBFS, {}, tapwalkPage.kSaveDir);
  addRunDependency('tapwalk-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('tapwalk: the saved game could not be read from the browser storage: ' + err);
    removeRunDependency('tapwalk-save');
  });
});
