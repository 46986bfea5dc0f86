// Where the game's canvas sits on the page, kept up to date: on load and on every
// resize and turn of the device (visualViewport), the canvas takes the whole page up to
// the widest shape the scenes are made for (a 4:3 tablet held upright); a wider page
// shows it as a centred column of that shape, the page's colour beside it, and a phone
// held sideways also gets a hint to turn it upright. The notch, the rounded corners and
// the home indicator (env(safe-area-inset-*)) are measured and passed to the game with
// each new size, so its labels and buttons stay clear of them while its scene runs
// beneath; the save menu's ⋮ button keeps clear of them too.
//
// page.js asks gameSize() for the size the game starts at and calls started(Module)
// once the game runs; from then on each change goes to the game's
// chorechamp_page_layout. Tests read current().
'use strict';

(function () {
  // Width over height of the widest screen the scenes are made for; the game's own
  // rule (desktop/view_mapping.h) is the same.
  const WIDEST_ASPECT = 3 / 4;
  // A page no taller than this held sideways is a phone's.
  const PHONE_SHORT_SIDE = 600;

  const canvas = document.getElementById('canvas');
  const root = document.documentElement;
  // env() is read through an element that takes the insets as its padding.
  const probe = document.createElement('div');
  probe.id = 'safe-area-probe';
  document.body.appendChild(probe);
  const hint = document.createElement('div');
  hint.id = 'turn-upright';
  hint.textContent = 'Turn your phone upright';
  hint.hidden = true;
  document.body.appendChild(hint);

  let game = null;
  let last = null;

  function pageSize() {
    const viewport = window.visualViewport;
    const width = viewport ? viewport.width : window.innerWidth;
    const height = viewport ? viewport.height : window.innerHeight;
    return [Math.max(1, Math.floor(width)), Math.max(1, Math.floor(height))];
  }

  function insets() {
    const style = getComputedStyle(probe);
    const read = (value) => Math.max(0, parseFloat(value) || 0);
    return { top: read(style.paddingTop), right: read(style.paddingRight), bottom: read(style.paddingBottom), left: read(style.paddingLeft) };
  }

  // The canvas's place and size in CSS pixels, and the insets that fall on it.
  function measure() {
    const [pageWidth, pageHeight] = pageSize();
    const column = Math.max(1, Math.round(pageHeight * WIDEST_ASPECT));
    const width = pageWidth > column + 1 ? column : pageWidth;
    const left = Math.floor((pageWidth - width) / 2);
    const page = insets();
    const rightGap = pageWidth - left - width;
    return {
      page: { width: pageWidth, height: pageHeight },
      canvas: { left: left, top: 0, width: width, height: pageHeight },
      insets: page,
      // The insets on the canvas itself: a column beside a notch may not reach it.
      canvasInsets: {
        left: Math.max(0, page.left - left),
        right: Math.max(0, page.right - rightGap),
        top: page.top,
        bottom: page.bottom,
      },
      sideways: pageWidth > pageHeight && pageHeight < PHONE_SHORT_SIDE && matchMedia('(pointer: coarse)').matches,
    };
  }

  function same(a, b) {
    return JSON.stringify(a) === JSON.stringify(b);
  }

  function apply() {
    const layout = measure();
    if (last && same(layout, last)) return;
    last = layout;
    const c = layout.canvas;
    canvas.style.left = c.left + 'px';
    canvas.style.top = c.top + 'px';
    canvas.style.width = c.width + 'px';
    canvas.style.height = c.height + 'px';
    // The space beside the column, for the ⋮ button and the hint.
    root.style.setProperty('--beside-left', c.left + 'px');
    root.style.setProperty('--beside-right', layout.page.width - c.left - c.width + 'px');
    hint.hidden = !layout.sideways;
    tellGame();
  }

  function tellGame() {
    if (!game || !last || typeof game._chorechamp_page_layout !== 'function') return;
    const c = last.canvas;
    const i = last.canvasInsets;
    game._chorechamp_page_layout(c.width, c.height, i.left, i.right, i.top, i.bottom);
  }

  for (const target of [window, window.visualViewport].filter(Boolean)) target.addEventListener('resize', apply);
  window.addEventListener('orientationchange', apply);
  if (screen.orientation) screen.orientation.addEventListener('change', apply);
  // New insets without a new size (a browser that settles them after the turn) change
  // the probe's padding, and so its border box.
  if (window.ResizeObserver) new ResizeObserver(apply).observe(probe, { box: 'border-box' });
  apply();

  window.chorechampLayout = {
    // The size the game opens at, in CSS pixels.
    gameSize: () => [last.canvas.width, last.canvas.height],
    started: (module) => {
      game = module;
      tellGame();
    },
    current: () => {
      apply();
      return last;
    },
  };
})();
