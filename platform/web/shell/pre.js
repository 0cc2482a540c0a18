// Before main: the data folder is the browser's IndexedDB store, read in whole. Where the browser
// keeps nothing (private browsing, storage refused), the folder stays in memory and is made
// read-only, so the game says at once that progress cannot be saved, as for an unwritable folder.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  var refuse = function (why) {
    Module.storeError = why;
    console.error('storage: ' + why);
    FS.chmod('/data', 0o555);
  };
  if (typeof indexedDB === 'undefined') { refuse('this browser keeps no IndexedDB'); return; }
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) { refuse('IndexedDB could not be mounted: ' + e); return; }
  addRunDependency('idbfs');
  FS.syncfs(true, function (err) {
    if (err) {
      try { FS.unmount('/data'); } catch (e) {}
      refuse('IndexedDB refused to open (' + err + ')');
    }
    removeRunDependency('idbfs');
  });
});
