// Whether this browser keeps the page's data: page.js mounts the save folder in
// IndexedDB only where a database really opens, and otherwise plays in memory and says
// so in one sentence (a browser without IndexedDB, one that blocks storage for the
// site, a private window that refuses it). The check opens a database of its own, never
// the save's, and starts as the page loads, beside the downloads.
'use strict';

(function () {
  const CHECK_DATABASE = 'chorechamp-storage-check';
  const SECONDS = 5;

  const NOT_KEPT = 'Progress cannot be kept in this browser: the game plays, but closing or reloading the page starts it afresh.';

  function check() {
    return new Promise((resolve) => {
      const memory = (why) => resolve({ kept: false, why: String(why) });
      let factory;
      try {
        factory = window.indexedDB;
      } catch (error) {
        memory(error);  // some browsers throw on merely reading it when storage is off
        return;
      }
      if (!factory || typeof factory.open !== 'function') {
        memory('no IndexedDB');
        return;
      }
      const timer = setTimeout(() => memory('IndexedDB did not answer within ' + SECONDS + ' s'), SECONDS * 1000);
      let request;
      try {
        request = factory.open(CHECK_DATABASE, 1);
      } catch (error) {
        clearTimeout(timer);
        memory(error);
        return;
      }
      request.onsuccess = () => {
        clearTimeout(timer);
        const db = request.result;
        if (!db || typeof db.transaction !== 'function') {
          memory('IndexedDB opened no database');
          return;
        }
        db.close();
        resolve({ kept: true, why: '' });
      };
      request.onerror = (event) => {
        clearTimeout(timer);
        if (event && event.preventDefault) event.preventDefault();
        memory(request.error || 'IndexedDB refused to open');
      };
      request.onblocked = () => {};
    });
  }

  // Once a job is finished there is progress worth keeping: the browser is asked not
  // to clear the site's data under storage pressure. Asked once per visit.
  let persistAsked = null;
  function askToPersist() {
    if (persistAsked) return persistAsked;
    persistAsked = navigator.storage && typeof navigator.storage.persist === 'function'
      ? navigator.storage.persist().catch(() => false)
      : Promise.resolve(false);
    return persistAsked;
  }

  window.chorechampStorage = { checked: check(), askToPersist: askToPersist, NOT_KEPT: NOT_KEPT };
})();
