// JavaScript of our own that the page's module links with (--js-library).
mergeInto(LibraryManager.library, {
  // With asyncify on (for the autoplayer), emscripten's fsync would wait for the
  // IndexedDB write, unwinding whatever called it; the game's save is called from
  // code asyncify leaves alone. The page writes the save folder to IndexedDB itself
  // after every frame that wrote the save (browser_main.cpp), so fsync returns at once:
  // the file is already in the page's memory.
  fd_sync: function(fd) {
    return 0;
  },
});
