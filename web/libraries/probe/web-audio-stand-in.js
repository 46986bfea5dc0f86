// Loaded with `node --require` before the library probe: node has no Web Audio, so
// this stands in for the few parts SDL's audio driver touches when it opens a device
// (an AudioContext with a sample rate and a script processor node, and the document
// it listens on for the first tap that may resume the sound). Nothing plays.
'use strict';
globalThis.navigator = globalThis.navigator || {};
globalThis.document = {
  getElementById() { return null; },
  addEventListener() {},
  removeEventListener() {},
};
globalThis.AudioContext = class {
  constructor() {
    this.sampleRate = 44100;
    this.currentTime = 0;
    this.state = 'running';
    this.destination = {};
  }
  createScriptProcessor() {
    return { connect() {}, disconnect() {}, onaudioprocess: null };
  }
  resume() { return Promise.resolve(); }
  suspend() { return Promise.resolve(); }
  close() { return Promise.resolve(); }
};
