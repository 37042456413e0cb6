// The size of the screen on the page: as large as the space the page has for it, sharp at
// every size, and reachable when it cannot fit.

// A whole number of device pixels per PC pixel keeps every glyph pixel the same size; it is
// taken when it fills at least this share of the space, else the exact fit, each PC pixel
// drawn as nearest-pixel squares of slightly different sizes.
const WHOLE_SCALE_SHARE = 0.85;

// How many device pixels one PC pixel takes in a space of the given CSS size. Never below
// one device pixel, and (but on a touch screen) never below one CSS pixel either, so browser
// zoom enlarges the screen once it fills the window; such a screen is larger than its space
// and is scrolled to.
export function pcPixelScale(spaceWidth, spaceHeight, deviceRatio, touchScreen, width, height) {
  const exact = Math.min((spaceWidth * deviceRatio) / width, (spaceHeight * deviceRatio) / height);
  const whole = Math.floor(exact);
  let scale = whole >= 1 && whole / exact >= WHOLE_SCALE_SHARE ? whole : exact;
  const least = touchScreen ? 1 : deviceRatio;
  if (scale < least) {
    scale = Math.ceil(least - 1e-9);
  }
  return scale;
}

// Keeps the canvas fitted to its stage: on resizes of the window, of the visual viewport (an
// on-screen keyboard, pinch zoom), of the stage itself (the key bar shown, a rotation) and on
// a change of the device pixel ratio, which fires no resize when a window moves to another
// monitor.
export function keepFitted(canvas, stage, onFitted) {
  const width = canvas.width;
  const height = canvas.height;
  const touchScreen = window.matchMedia('(pointer: coarse)');
  let pending = false;
  let ratioQuery = null;

  function fit() {
    pending = false;
    const ratio = window.devicePixelRatio || 1;
    const style = getComputedStyle(stage);
    const spaceWidth = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const spaceHeight = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const scale = pcPixelScale(Math.max(0, spaceWidth), Math.max(0, spaceHeight), ratio,
      touchScreen.matches, width, height);
    const cssWidth = (width * scale) / ratio;
    const cssHeight = (height * scale) / ratio;
    // Centred while it fits, else from the top left edge, every cell within the scrolled area;
    // the edges on whole device pixels.
    const stageBox = stage.getBoundingClientRect();
    const onDevicePixel = (at, origin) => Math.round((origin + at) * ratio) / ratio - origin;
    const left = onDevicePixel(Math.max(0, (spaceWidth - cssWidth) / 2) + parseFloat(style.paddingLeft),
      stageBox.left + stage.clientLeft - stage.scrollLeft);
    const top = onDevicePixel(Math.max(0, (spaceHeight - cssHeight) / 2) + parseFloat(style.paddingTop),
      stageBox.top + stage.clientTop - stage.scrollTop);
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    watchRatio(ratio);
    onFitted({ scale, ratio });
  }

  function refit() {
    if (!pending) {
      pending = true;
      requestAnimationFrame(fit);
    }
  }

  function watchRatio(ratio) {
    if (ratioQuery !== null && ratioQuery.ratio === ratio) {
      return;
    }
    if (ratioQuery !== null) {
      ratioQuery.list.removeEventListener('change', refit);
    }
    const list = window.matchMedia(`(resolution: ${ratio}dppx)`);
    list.addEventListener('change', refit);
    ratioQuery = { ratio, list };
  }

  window.addEventListener('resize', refit);
  window.visualViewport?.addEventListener('resize', refit);
  touchScreen.addEventListener('change', refit);
  new ResizeObserver(refit).observe(stage);
  fit();
  return refit;
}
