// SDL's JavaScript calls these helpers of emscripten's library without declaring them; the page
// names them here so the link keeps them.
mergeInto(LibraryManager.library, {
  tervolin_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  tervolin_sdl_helpers: function() {},
});
