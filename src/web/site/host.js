// The page's half of MENSURATOR's browser host: draws the 80x25 cells on the canvas in the PC
// palette with the code-page-437 glyph sheet, blinks, and hands the page's key events, taps
// and typed text to the program (compiled to WebAssembly), which sleeps until one arrives.
// The screen's size (fit.js), touch and the key bar (touch.js) and what screen readers are
// told (speech.js) have files of their own.

import { keepFitted } from './fit.js';
import { createSpeech, parseReport } from './speech.js';
import { createTouch } from './touch.js';

// The files the program needs, fetched at once (the page preloads them and starts compiling
// the WebAssembly as it arrives) side by side with the script that runs it: nothing waits for
// anything else before it starts.
const wasmModule = (window.mensuratorWasm ?? Promise.reject(new Error('not compiled yet')))
  .catch(() => fetch('mensurator.wasm') // a server that does not say application/wasm
    .then((response) => response.arrayBuffer())
    .then((bytes) => WebAssembly.compile(bytes)));
const sheetBytes = fetchBytes('cp437_8x16.bin');
// Without it the program starts all the same and says that data.dat is missing.
const dataBytes = fetchBytes('data.dat').catch(() => null);

function fetchBytes(url) {
  return fetch(url).then((response) => {
    if (!response.ok) {
      throw new Error(url + ': ' + response.status);
    }
    return response.arrayBuffer();
  }).then((buffer) => new Uint8Array(buffer));
}

const COLUMNS = 80;
const ROWS = 25;
const CELL_WIDTH = 8;
const CELL_HEIGHT = 16;
const WIDTH = COLUMNS * CELL_WIDTH;
const HEIGHT = ROWS * CELL_HEIGHT;
const CELL_BYTES = 2; // character, attribute
const SCREEN_BYTES = COLUMNS * ROWS * CELL_BYTES;
const BLINK_BIT = 0x80;

const RGB_BYTES = 3; // red, green, blue

// The PC blinks text 16 frames on and 16 off at 60 Hz, and its cursor twice as fast.
const TEXT_HALF_PERIOD_MS = (16 / 60) * 1000;
const CURSOR_HALF_PERIOD_MS = (8 / 60) * 1000;
// The VGA's cursor in 16-line cells: an underline on scan lines 13 and 14.
const CURSOR_FIRST_LINE = 13;
const CURSOR_LAST_LINE = 14;

const MODIFIER_ALT = 1;
const MODIFIER_CTRL = 2;
const MODIFIER_META = 4;
const MODIFIER_KEYS = new Set(['Alt', 'AltGraph', 'Control', 'Shift', 'Meta', 'OS', 'CapsLock']);

const canvas = document.getElementById('screen');
const status = document.getElementById('status');
// Desynchronized: a change of a few cells (a blink) reaches the screen without a whole
// compositor frame, at about a third of the CPU.
const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
const image = context.createImageData(WIDTH, HEIGHT);
const pixels = new Uint32Array(image.data.buffer);

let glyphs = null; // 256 glyphs x 16 rows, one byte per row
let dataFile = null; // data.dat's bytes until the program's file system takes them
const shown = new Uint8Array(SCREEN_BYTES); // the cells as painted
const startedAt = performance.now();
let state = 'loading'; // 'running', 'ended', 'failed'
let blinkOn = true;
let cursorOn = true;
let cursor = null; // { row, column } once the program has ended
let halfPeriods = 0;
let blinkTimer = null;
let blinkPeriod = null;
let wake = null;
let waiting = false; // the program sleeps until the next event
let restart = null;
let screenPointer = 0;
// The PC's sixteen text colours as ImageData words (little-endian RGBA), as the program
// hands them over before its first frame (host.palette).
let palette = [];
const stats = { frames: 0, firstFrameMs: null, lastFrameMs: null, reportMs: 0, taps: 0, swipes: 0, controls: 0 };

function drawCell(index) {
  const ch = shown[index * CELL_BYTES];
  const attr = shown[index * CELL_BYTES + 1];
  const background = palette[(attr >> 4) & 7];
  const hidden = (attr & BLINK_BIT) !== 0 && !blinkOn;
  const foreground = hidden ? background : palette[attr & 15];
  const row = Math.floor(index / COLUMNS);
  const column = index % COLUMNS;
  const withCursor = cursor !== null && cursorOn && cursor.row === row && cursor.column === column;
  let at = row * CELL_HEIGHT * WIDTH + column * CELL_WIDTH;
  for (let line = 0; line < CELL_HEIGHT; line++, at += WIDTH) {
    const onCursor = withCursor && line >= CURSOR_FIRST_LINE && line <= CURSOR_LAST_LINE;
    const bits = onCursor ? 0xff : glyphs[ch * CELL_HEIGHT + line];
    const ink = onCursor ? palette[attr & 15] : foreground;
    for (let x = 0; x < CELL_WIDTH; x++) {
      pixels[at + x] = bits & (0x80 >> x) ? ink : background;
    }
  }
}

// The rectangle of cells drawn since the canvas was last updated.
function dirtyBox() {
  return { top: ROWS, bottom: -1, left: COLUMNS, right: -1 };
}

function drawInto(box, index) {
  drawCell(index);
  const row = Math.floor(index / COLUMNS);
  const column = index % COLUMNS;
  box.top = Math.min(box.top, row);
  box.bottom = Math.max(box.bottom, row);
  box.left = Math.min(box.left, column);
  box.right = Math.max(box.right, column);
}

function putBox(box) {
  if (box.bottom < 0) {
    return;
  }
  context.putImageData(image, 0, 0, box.left * CELL_WIDTH, box.top * CELL_HEIGHT,
    (box.right - box.left + 1) * CELL_WIDTH, (box.bottom - box.top + 1) * CELL_HEIGHT);
  stats.frames++;
  stats.lastFrameMs = performance.now();
  if (stats.firstFrameMs === null) {
    stats.firstFrameMs = stats.lastFrameMs;
  }
}

// Draws the cells that differ from what is shown, and puts them on the canvas.
function paint(cells, redrawAll) {
  const box = dirtyBox();
  for (let index = 0; index < COLUMNS * ROWS; index++) {
    const at = index * CELL_BYTES;
    if (!redrawAll && cells[at] === shown[at] && cells[at + 1] === shown[at + 1]) {
      continue;
    }
    shown[at] = cells[at];
    shown[at + 1] = cells[at + 1];
    drawInto(box, index);
  }
  putBox(box);
}

function redrawWhere(test) {
  const box = dirtyBox();
  for (let index = 0; index < COLUMNS * ROWS; index++) {
    if (test(index)) {
      drawInto(box, index);
    }
  }
  putBox(box);
}

function anyBlinking() {
  for (let at = 1; at < SCREEN_BYTES; at += CELL_BYTES) {
    if (shown[at] & BLINK_BIT) {
      return true;
    }
  }
  return false;
}

// A timer runs only while something blinks, so a still screen costs nothing; it ticks at
// the cursor's rate only while the cursor shows (after the end). Asked for less motion, the
// page draws blinking cells steady.
function updateBlinkTimer() {
  const period = reducedMotion.matches ? null
    : cursor !== null ? CURSOR_HALF_PERIOD_MS
      : anyBlinking() ? TEXT_HALF_PERIOD_MS : null;
  if (period === blinkPeriod) {
    return;
  }
  if (blinkTimer !== null) {
    clearInterval(blinkTimer);
    blinkTimer = null;
  }
  blinkPeriod = period;
  halfPeriods = 0;
  if (period !== null) {
    blinkTimer = setInterval(onBlinkTick, period);
  } else {
    blinkOn = true;
    cursorOn = true;
    redrawWhere((index) => (shown[index * CELL_BYTES + 1] & BLINK_BIT) !== 0 ||
      (cursor !== null && index === cursor.row * COLUMNS + cursor.column));
  }
}

function onBlinkTick() {
  halfPeriods++;
  const cursorShown = cursor !== null;
  if (cursorShown) {
    cursorOn = !cursorOn;
  }
  const textPhaseChanged = !cursorShown || halfPeriods % 2 === 0;
  if (textPhaseChanged) {
    blinkOn = !blinkOn;
  }
  redrawWhere((index) =>
    (textPhaseChanged && (shown[index * CELL_BYTES + 1] & BLINK_BIT) !== 0) ||
    (cursor !== null && index === cursor.row * COLUMNS + cursor.column));
}


const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

function wakeProgram() {
  if (wake !== null) {
    const resume = wake;
    wake = null;
    resume();
  }
}

function writeEventText(text, offset) {
  const capacity = Module._web_event_text_capacity();
  return stringToUTF8(text, Module._web_event_text() + offset, capacity - offset);
}

function modifiersOf(event) {
  return (event.altKey ? MODIFIER_ALT : 0) | (event.ctrlKey ? MODIFIER_CTRL : 0) |
    (event.metaKey ? MODIFIER_META : 0);
}

function requestRestart() {
  if (restart !== null) {
    const again = restart;
    const cursorIndex = cursor.row * COLUMNS + cursor.column;
    restart = null;
    cursor = null;
    redrawWhere((index) => index === cursorIndex);
    updateBlinkTimer();
    status.textContent = '';
    again();
  }
}

// A key as the keyboard reports it; returns whether the program took it.
function sendKey(key, code, modifiers) {
  const keyLength = writeEventText(key, 0);
  const codeLength = writeEventText(code, keyLength);
  const taken = Module._web_key_down(keyLength, codeLength, modifiers);
  wakeProgram();
  return taken;
}

function onKeyDown(event) {
  if (state === 'ended') {
    if (!MODIFIER_KEYS.has(event.key) && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      requestRestart();
    }
    return;
  }
  // An on-screen keyboard's keys arrive as text in the amount input (touch.js).
  if (state !== 'running' || event.isComposing || event.key === 'Unidentified' ||
      event.key === 'Process') {
    return;
  }
  const taken = sendKey(event.key, event.code, modifiersOf(event));
  // F1 (help), Alt (the menu bar) and Backspace (back) belong to the program, never to
  // the browser, even when the program has no use for them at the moment.
  if (taken || event.key === 'F1' || event.key === 'Alt' || event.key === 'Backspace') {
    event.preventDefault();
  }
}

function onKeyUp(event) {
  if (state !== 'running') {
    return;
  }
  if (event.key === 'Alt') {
    event.preventDefault();
  }
  Module._web_key_up(writeEventText(event.key, 0), event.altKey ? 1 : 0);
  wakeProgram();
}

function onFocusLost() {
  if (state === 'running') {
    Module._web_focus_lost();
    wakeProgram();
  }
}

// Text is typed into the program piece by piece; once its keyboard buffer is full the rest
// would only be dropped. `send` is the entry point: a paste, or the on-screen keyboard's text.
function typeInPieces(text, send) {
  const piece = Math.floor(Module._web_event_text_capacity() / 4); // UTF-8: up to 4 bytes each
  for (let at = 0; at < text.length; at += piece) {
    if (!send(writeEventText(text.slice(at, at + piece), 0))) {
      break;
    }
  }
  wakeProgram();
}

function onPaste(event) {
  event.preventDefault();
  if (state === 'running') {
    typeInPieces((event.clipboardData || window.clipboardData).getData('text'),
      (length) => Module._web_paste(length));
  }
}

// What the page's parts ask of the program; each wakes it for what follows.
const program = {
  running: () => state === 'running',
  restartIfEnded() {
    if (state !== 'ended') {
      return false;
    }
    requestRestart();
    return true;
  },
  tap(row, column) {
    stats.taps++;
    const aim = Module._web_tap(row, column);
    wakeProgram();
    return aim;
  },
  swipe(row, column, rows) {
    stats.swipes++;
    Module._web_swipe(row, column, rows);
    wakeProgram();
  },
  openTitle(title) {
    stats.controls++;
    if (state === 'running') {
      Module._web_open_title(title);
      wakeProgram();
    } else {
      program.restartIfEnded();
    }
  },
  key(key, code) {
    stats.controls++;
    if (state === 'running') {
      sendKey(key, code, 0);
    } else {
      program.restartIfEnded();
    }
  },
  type(text) {
    if (state === 'running') {
      typeInPieces(text, (length) => Module._web_type(length));
    }
  },
};

const touch = createTouch({
  canvas, input: document.getElementById('amount'), bar: document.getElementById('keybar'),
  columns: COLUMNS, rows: ROWS, program,
});
const speech = createSpeech({
  mirror: document.getElementById('mirror'), announcer: document.getElementById('announcer'),
  labelled: [canvas, document.getElementById('amount')], rows: ROWS,
});

// What the compiled program calls (src/web/browser/browser_page.cpp).
const host = {
  palette(pointer, count) {
    const rgb = HEAPU8.subarray(pointer, pointer + count * RGB_BYTES);
    palette = Array.from({ length: count }, (_, n) => (0xff000000 | (rgb[n * RGB_BYTES + 2] << 16) |
      (rgb[n * RGB_BYTES + 1] << 8) | rgb[n * RGB_BYTES]) >>> 0);
  },
  present(pointer, cursorRow, cursorColumn, reportText) {
    screenPointer = pointer;
    paint(HEAPU8.subarray(pointer, pointer + SCREEN_BYTES), stats.frames === 0);
    updateBlinkTimer();
    const started = performance.now();
    const report = parseReport(reportText);
    speech.show(report);
    touch.show(report);
    stats.reportMs += performance.now() - started;
  },
  announce(text) {
    speech.announce(text);
  },
  nextEvent() {
    waiting = true;
    return new Promise((resolve) => {
      wake = () => {
        waiting = false;
        resolve();
      };
    });
  },
  ended(cursorRow, cursorColumn) {
    state = 'ended';
    // A row that is full leaves the cursor past its last column; it shows on that column.
    cursor = { row: cursorRow - 1, column: Math.min(cursorColumn, COLUMNS) - 1 };
    cursorOn = true;
    redrawWhere((index) => index === cursor.row * COLUMNS + cursor.column);
    updateBlinkTimer();
    status.textContent = 'The program has ended. Press a key, click or tap the screen to start it again.';
  },
  restartRequest() {
    return new Promise((resolve) => {
      restart = () => { state = 'running'; resolve(); };
    });
  },
  failed(what) {
    state = 'failed';
    status.textContent = 'The program stopped: ' + what + '. Reload the page to start again.';
  },
};

// For tests and measurements: the cells as painted and as the program holds them.
window.mensurator = {
  get state() { return state; },
  stats,
  startedAt,
  cells() {
    return Array.from(shown);
  },
  programCells() {
    return screenPointer ? Array.from(HEAPU8.subarray(screenPointer, screenPointer + SCREEN_BYTES)) : [];
  },
  // Resolves once the program has handled every event so far and sleeps, or has ended.
  settled() {
    return new Promise((resolve) => {
      const check = () => (waiting || state === 'ended' || state === 'failed'
        ? resolve() : setTimeout(check, 1));
      check();
    });
  },
  get cursor() { return cursor; },
  pixelSize() {
    return canvas.getBoundingClientRect().width / WIDTH;
  },
  get fit() { return lastFit; },
};

window.Module = {
  mensuratorHost: host,
  // The WebAssembly compiled above, instantiated once the glyphs and the data file are in too,
  // so that the program starts without another wait.
  instantiateWasm(imports, receiveInstance) {
    Promise.all([wasmModule, sheetBytes, dataBytes])
      .then(([module, sheet, data]) => {
        glyphs = sheet;
        dataFile = data;
        return WebAssembly.instantiate(module, imports)
          .then((instance) => receiveInstance(instance, module));
      })
      .catch((error) => host.failed(String(error)));
    return {};
  },
  preRun: [() => {
    if (dataFile !== null) {
      FS.writeFile('data.dat', dataFile);
      dataFile = null;
    }
  }],
  onRuntimeInitialized() {
    if (state === 'loading') {
      state = 'running';
      status.textContent = '';
    }
  },
  printErr(text) { console.error(text); },
};

let lastFit = null;
keepFitted(canvas, document.getElementById('stage'), (fit) => {
  lastFit = fit;
  touch.refit();
});

// The key bar shows on touch screens; elsewhere on demand.
const keyBarToggle = document.getElementById('show-keybar');
keyBarToggle.addEventListener('click', () => {
  const shown = document.body.classList.toggle('with-keybar');
  keyBarToggle.setAttribute('aria-pressed', String(shown));
});

reducedMotion.addEventListener('change', updateBlinkTimer);
window.addEventListener('keydown', onKeyDown);
window.addEventListener('keyup', onKeyUp);
window.addEventListener('blur', onFocusLost);
document.addEventListener('visibilitychange', () => {
  if (document.hidden) {
    onFocusLost();
  }
});
document.addEventListener('paste', onPaste);
canvas.focus({ preventScroll: true });

// Installed, the site works without a network after its first visit.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('no offline copy:', error));
  });
}
