// Two tabs of the game in one browser never lose progress: the first owns the save; the
// second says "Chore Champ is open in another tab" and plays only once the player asks,
// when the first stops saving and says so. Tab B waits in the menu at job 5, tab A
// takes the save over and plays jobs 5 and 6; then B's game saves its old record (its
// sounds button, as a finish would): nothing of A's is lost, and B taking the save back
// starts from A's level 7.
//
//   node tabs_test.mjs two-tabs --site DIR --chorechamp PATH
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { check, fail, inMenu, openTab, runCheck, state, tapButton, waitForState } from './browser_test.mjs';

const OTHER_TAB = 'Chore Champ is open in another tab';

function owner(tab) {
  return tab.page.evaluate(() => window.chorechampSaveOwner.state());
}

async function waitForOwner(tab, done, what, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await owner(tab);
    if (done(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  fail(`${what} did not happen within ${seconds} s: ${JSON.stringify(last)}\n` + tab.lines.slice(-10).join('\n'));
}

// The save as IndexedDB holds it, read by the page's own export in a tab that owns it.
function shownSave(chorechamp, work, exported) {
  const file = path.join(work, 'tab.save');
  fs.writeFileSync(file, Buffer.from(exported, 'base64'));
  return JSON.parse(execFileSync(chorechamp, ['save', 'show', file], { encoding: 'utf8' }));
}

async function twoTabs({ address, browser, chorechamp, work }) {
  // Tab B: a player at job 5 with 123 coins, waiting in the menu.
  const b = await openTab(browser);
  await b.page.goto(address, { waitUntil: 'load' });
  await waitForState(b, inMenu, "B's first menu", 90);
  const preset = path.join(work, 'job5.save');
  execFileSync(chorechamp, ['save', 'set', preset, 'currentLevel=5', 'money=123']);
  const taken = await b.page.evaluate((bytes) => window.chorechamp.importSave(new Uint8Array(bytes)), [...fs.readFileSync(preset)]);
  check(taken === '', 'the job 5 save was refused: ' + taken);
  await b.page.waitForNavigation({ waitUntil: 'load', timeout: 20000 });
  let sb = await waitForState(b, inMenu, "B's menu at job 5", 90);
  check(sb.level === 5 && sb.coins === 123, 'B should wait at job 5 with 123 coins: ' + JSON.stringify(sb));
  check((await owner(b)).owner, 'the first tab does not own the save');

  // Tab A opens beside it: told, and no game of its own until the player asks.
  const a = await openTab(browser);
  await a.page.goto(address + '?autoplay=5-6', { waitUntil: 'load' });
  let oa = await waitForOwner(a, (o) => o.panel !== null, "A's notice", 30);
  check(!oa.owner && oa.panel.startsWith(OTHER_TAB), 'the second tab should say "' + OTHER_TAB + '": ' + JSON.stringify(oa));
  await new Promise((resolve) => setTimeout(resolve, 1000));
  check((await state(a.page)) === null, 'the second tab started a game of its own before it was asked to');

  // Play here: B lets go and says so; A reads the save and plays jobs 5 and 6.
  await a.page.click('#save-owner-play-here');
  const ob = await waitForOwner(b, (o) => o.lost, 'B giving the save up', 30);
  check(!ob.owner && ob.panel.startsWith(OTHER_TAB) && /no longer saves/.test(ob.panel),
    'the tab that gave the save up should say it no longer saves: ' + JSON.stringify(ob));
  await waitForOwner(a, (o) => o.owner, 'A owning the save', 30);
  const until = Date.now() + 10 * 60 * 1000;
  let done = null;
  while (!done && Date.now() < until) {
    done = await a.page.evaluate(() => window.chorechamp.autoplay);
    if (!done) await new Promise((resolve) => setTimeout(resolve, 500));
  }
  check(done && done.status === 0, "A's autoplayer did not finish jobs 5 and 6: " + JSON.stringify(done) + '\n' + a.lines.slice(-10).join('\n'));
  const sa = await state(a.page);
  check(sa.level === 7 && sa.coins === 223, 'after jobs 5 and 6 A should be at level 7 with 223 coins: ' + JSON.stringify(sa));
  await a.page.waitForFunction(() => window.chorechamp.savesWritten >= 1, { timeout: 10000 });
  // Every write A asked for has reached the store.
  await a.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));

  // B's game, still at job 5, saves: even with its notice out of the way, nothing of it
  // reaches the store.
  await b.page.bringToFront();
  await b.page.evaluate(() => { document.getElementById('save-owner').hidden = true; });
  // A tab in the background draws no frames: B's game runs again first.
  const frame = (await state(b.page)).frame;
  sb = await waitForState(b, (x) => x.frame > frame + 5, "B's game running again", 10);
  check(sb.soundsButton, "B's state has no sounds button: " + JSON.stringify(sb));
  const writtenBefore = await b.page.evaluate(() => window.chorechamp.savesWritten);
  await tapButton(b.page, sb.soundsButton);
  await waitForOwner(b, (o) => o.refused >= 1, "B's save being refused", 10);
  check((await b.page.evaluate(() => window.chorechamp.savesWritten)) === writtenBefore, "B's old record reached the store");

  const saved = shownSave(chorechamp, work, await a.page.evaluate(() => window.chorechamp.exportSave()));
  check(saved.currentLevel === 7 && saved.money === 223, "A's progress is not what A holds: " + JSON.stringify(saved));

  // B takes the save back: it starts again from A's level 7, and A says it no longer saves.
  await b.page.evaluate(() => { document.getElementById('save-owner').hidden = false; });
  await Promise.all([b.page.waitForNavigation({ waitUntil: 'load', timeout: 20000 }), b.page.click('#save-owner-play-here')]);
  await waitForOwner(a, (o) => o.lost, 'A giving the save up', 30);
  sb = await waitForState(b, inMenu, "B's menu after taking the save back", 90);
  check(sb.level === 7 && sb.coins === 223, 'B should start from the progress A made: ' + JSON.stringify(sb));
  check((await owner(b)).owner, 'B does not own the save after taking it back');
  console.log('tab B at job 5, tab A took the save over and played jobs 5-6 (level 7, 223 coins); ' +
    "B's later save was refused, and B taking the save back starts at level 7");
}

runCheck('browser test', { 'two-tabs': twoTabs });
