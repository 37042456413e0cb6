// Touch and the mouse as PC keys: a tap (or click) on a cell, a vertical swipe, the key bar's
// buttons, and a text input over the amount field that raises a phone's keyboard. What a tap
// on a cell means is the program's side's to say (src/web/tap_plan.cpp), from the screen
// that is showing; this file only finds the cell and passes on what the user did.

// What a tap aims at, as the program's side numbers it (TapPlan::Aim).
const AIM_CHOOSE_ENTRY = 3;
const AIM_FIELD = 4;

// A drag shorter than this share of a row is a tap.
const SWIPE_LEAST_ROWS = 0.6;

// The key bar's keys besides the letters: what the button shows, what a screen reader
// calls it, and the keydown it stands for.
const BAR_KEYS = [
  { text: 'Esc', label: 'Escape', key: 'Escape', code: 'Escape' },
  { text: 'F1', label: 'Menu (F1)', key: 'F1', code: 'F1' },
  { text: '\u2190', label: 'Left', key: 'ArrowLeft', code: 'ArrowLeft' },
  { text: '\u2191', label: 'Up', key: 'ArrowUp', code: 'ArrowUp' },
  { text: '\u2193', label: 'Down', key: 'ArrowDown', code: 'ArrowDown' },
  { text: '\u2192', label: 'Right', key: 'ArrowRight', code: 'ArrowRight' },
  { text: '\u21b5', label: 'Enter', key: 'Enter', code: 'Enter' },
  { text: '\u232b', label: 'Backspace', key: 'Backspace', code: 'Backspace' },
];

// The on-screen keyboard's look for what the field takes: a keypad of digits and a point
// for amounts, letters (made capitals) for hexadecimal digits and Roman numerals.
const FIELD_KEYBOARDS = {
  decimal: { inputmode: 'decimal', autocapitalize: 'off' },
  hexadecimal: { inputmode: 'text', autocapitalize: 'characters' },
  roman: { inputmode: 'text', autocapitalize: 'characters' },
};

export function createTouch({ canvas, input, bar, columns, rows, program }) {
  const pointers = new Map(); // pointerId -> { x, y }
  let gesture = null; // { x, y, type, multi, swiped }
  let clickSwallowed = false;
  let field = null;
  let fieldMode = 'decimal';
  let composing = false;
  let letterButtons = [];

  function cellAt(x, y) {
    const box = canvas.getBoundingClientRect();
    const column = Math.floor(((x - box.left) / box.width) * columns) + 1;
    const row = Math.floor(((y - box.top) / box.height) * rows) + 1;
    return column >= 1 && column <= columns && row >= 1 && row <= rows ? { row, column } : null;
  }

  function rowHeight() {
    return canvas.getBoundingClientRect().height / rows;
  }

  // Focus goes to the input within the tap itself: a phone raises its keyboard only then.
  function raiseKeyboard() {
    input.focus({ preventScroll: true });
  }

  function lowerKeyboard() {
    if (document.activeElement === input) {
      input.blur();
      canvas.focus({ preventScroll: true });
    }
  }

  function onPointerDown(event) {
    clickSwallowed = false;
    if (event.pointerType !== 'mouse') {
      // No mouse events after the finger's: their press would take the focus to the screen
      // from the amount input that the tap gives it.
      event.preventDefault();
    }
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (pointers.size === 1) {
      gesture = { x: event.clientX, y: event.clientY, type: event.pointerType || 'mouse', multi: false,
        swiped: false };
    } else if (gesture !== null) {
      gesture.multi = true; // a pinch or a two-finger tap is the browser's, not a key
    }
  }

  function onPointerMove(event) {
    if (!pointers.has(event.pointerId) || gesture === null || gesture.multi || !program.running()) {
      return;
    }
    const rowsMoved = (gesture.y - event.clientY) / rowHeight();
    const whole = Math.trunc(rowsMoved);
    if (Math.abs(rowsMoved) >= SWIPE_LEAST_ROWS && whole !== 0) {
      const cell = cellAt(gesture.x, gesture.y);
      if (cell !== null) {
        program.swipe(cell.row, cell.column, whole);
      }
      gesture.y -= whole * rowHeight();
      gesture.swiped = true;
    }
  }

  // A finger's tap is taken as it lifts, not at the click that follows it a frame or two
  // later; a phone raises its keyboard for a focus within either.
  function onPointerEnd(event) {
    pointers.delete(event.pointerId);
    if (pointers.size > 0 || gesture === null) {
      return;
    }
    const finished = gesture;
    gesture = null;
    const tapped = event.type === 'pointerup' && finished.type !== 'mouse' && !finished.multi &&
      !finished.swiped;
    clickSwallowed = tapped || finished.multi || finished.swiped;
    if (tapped) {
      tapAt(event.clientX, event.clientY, true);
    }
  }

  // A mouse's click (or a tap of an engine that gave its pointer no type).
  function onClick(event) {
    const swallowed = clickSwallowed;
    clickSwallowed = false;
    if (!swallowed) {
      tapAt(event.clientX, event.clientY, false);
    }
  }

  function tapAt(x, y, byTouch) {
    if (program.restartIfEnded()) {
      return;
    }
    const cell = program.running() ? cellAt(x, y) : null;
    if (cell === null) {
      return;
    }
    const aim = program.tap(cell.row, cell.column);
    if (byTouch && (aim === AIM_CHOOSE_ENTRY || aim === AIM_FIELD)) {
      raiseKeyboard();
    } else if (document.activeElement !== input) {
      canvas.focus({ preventScroll: true });
    }
  }

  function typeText(text) {
    // A phone's decimal keypad in many languages has a comma where the PC's point is.
    program.type(fieldMode === 'decimal' ? text.replace(/,/g, '.') : text);
  }

  // Soft keyboards report their keys as "Unidentified" keydowns; the text comes in the
  // input's beforeinput events, taken there and kept out of the input.
  function onBeforeInput(event) {
    if (composing || event.isComposing || event.inputType === 'insertCompositionText' ||
      event.inputType === 'insertFromComposition') {
      return; // the composition's text comes whole at its end
    }
    const type = event.inputType;
    if (type === 'insertLineBreak' || type === 'insertParagraph') {
      program.key('Enter', 'Enter');
    } else if (type.startsWith('delete') && type.endsWith('Backward')) {
      program.key('Backspace', 'Backspace');
    } else if (type.startsWith('insert')) {
      const text = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
      typeText(text);
    }
    event.preventDefault();
    input.value = '';
  }

  function onCompositionEnd(event) {
    composing = false;
    typeText(event.data || input.value);
    input.value = '';
  }

  function onInput() {
    if (!composing) {
      input.value = '';
    }
  }

  function placeInput(report) {
    const shownField = report.field;
    if (shownField === null) {
      if (field !== null) {
        field = null;
        lowerKeyboard();
      }
      return;
    }
    field = shownField;
    if (fieldMode !== shownField.mode) {
      fieldMode = shownField.mode;
      const look = FIELD_KEYBOARDS[fieldMode] || FIELD_KEYBOARDS.decimal;
      input.setAttribute('inputmode', look.inputmode);
      input.setAttribute('autocapitalize', look.autocapitalize);
    }
    positionInput();
  }

  // Over the field's cells, in the canvas's own coordinates.
  function positionInput() {
    const area = field || { row: 1, first: 1, last: 1 };
    const cellWidth = canvas.offsetWidth / columns;
    const cellHeight = canvas.offsetHeight / rows;
    input.style.left = canvas.offsetLeft + (area.first - 1) * cellWidth + 'px';
    input.style.top = canvas.offsetTop + (area.row - 1) * cellHeight + 'px';
    input.style.width = (area.last - area.first + 1) * cellWidth + 'px';
    input.style.height = cellHeight + 'px';
  }

  function barButton(text, label, onPress) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    button.setAttribute('aria-label', label);
    // The button must not take the focus from the field's input, or the keyboard would fall.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', onPress);
    return button;
  }

  // The keys, then the menu letters (once the screen shows the titles), then the keyboard.
  function buildBar() {
    for (const barKey of BAR_KEYS) {
      bar.append(barButton(barKey.text, barKey.label, () => program.key(barKey.key, barKey.code)));
    }
    const keyboard = barButton('\u2328', 'Keyboard', () => {
      if (document.activeElement === input) {
        lowerKeyboard();
      } else {
        raiseKeyboard();
      }
    });
    bar.append(keyboard);
    return keyboard;
  }
  const keyboardButton = buildBar();

  // The letters of the menu bar's titles, read from the screen once it shows them.
  function showLetters(titles) {
    if (titles.length === 0 || letterButtons.length === titles.length) {
      return;
    }
    letterButtons.forEach((button) => button.remove());
    letterButtons = titles.map((title, at) =>
      barButton(title[0], title, () => program.openTitle(at + 1)));
    keyboardButton.before(...letterButtons);
  }

  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('pointermove', onPointerMove);
  canvas.addEventListener('pointerup', onPointerEnd);
  canvas.addEventListener('pointercancel', onPointerEnd);
  canvas.addEventListener('click', onClick);
  input.addEventListener('beforeinput', onBeforeInput);
  input.addEventListener('compositionstart', () => { composing = true; });
  input.addEventListener('compositionend', onCompositionEnd);
  input.addEventListener('input', onInput);
  input.addEventListener('focus', positionInput);

  return {
    // Each painted frame's report.
    show(report) {
      showLetters(report.titles);
      placeInput(report);
    },
    refit: positionInput,
  };
}
