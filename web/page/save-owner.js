// One tab at a time owns the save. The first tab of the game takes the browser's lock
// on it (Web Locks) and keeps it while it is open; a tab opened beside it starts no
// game, says "Chore Champ is open in another tab" and offers to play here. Playing
// here asks the owner (over a BroadcastChannel) to let go: the owner stops saving,
// lets its last write reach IndexedDB, lets go of the lock and says it no longer
// saves; then this tab reads the save (with everything the other tab played) and
// starts. So no tab ever writes over progress another tab made after it read the save.
// Where the browser has no Web Locks (a page over plain http:// to another machine),
// the tabs settle it over the channel alone.
// page.js asks whenOwner() before it reads the save folder and mayWrite() before every
// write; tests read window.chorechampSaveOwner.state().
'use strict';

(function () {
  const LOCK = 'chorechamp-save';
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('chorechamp-save') : null;
  const locks = navigator.locks && typeof navigator.locks.request === 'function' ? navigator.locks : null;
  // A tab that asked for the save carries the wish over its reload.
  const TAKE_OVER = 'chorechamp-take-over';

  let owner = false;
  let lost = false;       // owned the save once, and another tab has it now
  let refused = 0;        // writes this tab did not make, for tests
  let letGo = null;       // ends the lock's hold
  let pendingWrites = () => Promise.resolve();
  let becameOwner;
  const ownerPromise = new Promise((resolve) => { becameOwner = resolve; });
  let panel = null;

  function showPanel(sentence, detail) {
    if (!panel) {
      // Its look stays with it here; `hidden` hides it.
      const style = document.createElement('style');
      style.textContent = '#save-owner:not([hidden]) { display: flex; }';
      document.head.appendChild(style);
      panel = document.createElement('div');
      panel.id = 'save-owner';
      panel.setAttribute('role', 'alertdialog');
      Object.assign(panel.style, {
        position: 'fixed', inset: '0', zIndex: '20', flexDirection: 'column',
        alignItems: 'center', justifyContent: 'center', gap: '14px', padding: '24px',
        background: 'rgba(29, 42, 34, 0.94)', color: '#fff', textAlign: 'center',
        fontFamily: '"DejaVu Sans", system-ui, sans-serif', touchAction: 'manipulation',
      });
      const title = document.createElement('div');
      title.id = 'save-owner-text';
      title.style.fontSize = '20px';
      title.style.fontWeight = 'bold';
      const more = document.createElement('div');
      more.id = 'save-owner-detail';
      more.style.fontSize = '15px';
      more.style.opacity = '0.85';
      const button = document.createElement('button');
      button.id = 'save-owner-play-here';
      button.type = 'button';
      button.textContent = 'Play here';
      Object.assign(button.style, {
        fontSize: '18px', padding: '12px 28px', border: 'none', borderRadius: '10px',
        background: '#ffd34d', color: '#1d2a22', fontWeight: 'bold',
      });
      button.addEventListener('click', playHere);
      panel.append(title, more, button);
      document.body.appendChild(panel);
    }
    panel.querySelector('#save-owner-text').textContent = sentence;
    panel.querySelector('#save-owner-detail').textContent = detail;
    panel.hidden = false;
  }

  function own() {
    owner = true;
    lost = false;
    if (panel) panel.hidden = true;
    becameOwner();
  }

  // Another tab has the save now: nothing more is written from here.
  function loseIt(howSaid) {
    if (!owner) return;
    owner = false;
    lost = true;
    showPanel('Chore Champ is open in another tab', howSaid);
  }

  // Asked to let go: the writes already asked for reach the store first.
  function handOver() {
    if (!owner) return;
    loseIt('This tab no longer saves: the game is played in the other tab now.');
    pendingWrites().then(() => {
      if (letGo) letGo();
      letGo = null;
      if (channel) channel.postMessage({ type: 'released' });
    });
  }

  // Holds the lock until letGo; answers whether it was had.
  function holdLock(options) {
    return new Promise((answered) => {
      locks.request(LOCK, options, (lock) => {
        if (!lock) {
          answered(false);
          return undefined;
        }
        answered(true);
        return new Promise((release) => { letGo = release; });
      }).catch(() => {
        // Taken by force from a tab that did not answer: it may not write again.
        answered(false);
        loseIt('This tab no longer saves: the game is played in the other tab now.');
      });
    });
  }

  function notOwner() {
    showPanel('Chore Champ is open in another tab', 'Progress is saved in one tab at a time.');
  }

  function playHere() {
    if (lost) {
      // This tab's game is behind what the other tab played: start again from the save.
      sessionStorage.setItem(TAKE_OVER, '1');
      location.reload();
      return;
    }
    takeOver();
  }

  // Asks the owner to let go and waits for it; a tab that does not answer in time (a
  // frozen one) loses the save by force.
  function takeOver() {
    if (panel) panel.querySelector('#save-owner-detail').textContent = 'Taking the save over…';
    if (channel) channel.postMessage({ type: 'take-over' });
    if (locks) {
      const waited = 'AbortSignal' in window && AbortSignal.timeout ? AbortSignal.timeout(5000) : undefined;
      holdLock(waited ? { signal: waited } : {}).then((had) => had || holdLock({ steal: true }))
        .then((had) => { if (had) own(); });
      return;
    }
    // Without locks: whoever answers "released" or nobody within a moment.
    let done = false;
    const finish = () => { if (!done) { done = true; own(); } };
    if (channel) channel.addEventListener('message', (event) => { if (event.data.type === 'released') finish(); });
    setTimeout(finish, 1500);
  }

  if (channel) {
    channel.addEventListener('message', (event) => {
      const type = event.data && event.data.type;
      if (type === 'take-over') handOver();
      // A new tab asks who owns the save (used where there are no locks).
      else if (type === 'who-owns' && owner) channel.postMessage({ type: 'owner-here' });
      else if (type === 'owner-here' && !owner && !lost) notOwner();
    });
  }

  function start() {
    const asked = sessionStorage.getItem(TAKE_OVER) === '1';
    sessionStorage.removeItem(TAKE_OVER);
    if (asked) {
      takeOver();
      return;
    }
    if (locks) {
      holdLock({ ifAvailable: true }).then((had) => (had ? own() : notOwner()));
      return;
    }
    if (!channel) {
      own();  // nothing to ask: this tab is alone as far as it can tell
      return;
    }
    let answered = false;
    channel.addEventListener('message', (event) => { if (event.data.type === 'owner-here') answered = true; });
    channel.postMessage({ type: 'who-owns' });
    setTimeout(() => { if (!answered) own(); }, 300);
  }

  window.chorechampSaveOwner = {
    // Resolves once this tab owns the save; until then the game does not start.
    whenOwner: () => ownerPromise,
    // Whether a write of the save folder may go to the browser's store now.
    mayWrite: () => {
      if (!owner) refused++;
      return owner;
    },
    // page.js tells how to wait for the writes it has asked for.
    setPendingWrites: (wait) => { pendingWrites = wait; },
    state: () => ({ owner: owner, lost: lost, refused: refused, panel: panel && !panel.hidden ? panel.textContent : null }),
  };
  start();
})();
