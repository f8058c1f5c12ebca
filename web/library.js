// JavaScript that the browser's viewer calls (web/platform_web.cpp, gpu/gl.h). The page
// (page.js) supplies Module.pinnedClock, Module.showControls, Module.frameLoopStarted and
// Module.viewerStopped.
mergeInto(LibraryManager.library, {
  // Seconds of ?clock=SECONDS, or -1 to run on the real clock.
  webPinnedClock: function() {
    return Module['pinnedClock'] === undefined ? -1 : Module['pinnedClock'];
  },

  webShowControls: function(renderingType, meshToggle, materialToggle, lightType, theme) {
    if (Module['showControls'])
      Module['showControls'](renderingType, meshToggle, materialToggle, lightType, theme);
  },

  webFrameLoopStarted: function() {
    if (Module['frameLoopStarted'])
      Module['frameLoopStarted']();
  },

  webViewerStopped: function() {
    if (Module['viewerStopped'])
      Module['viewerStopped']();
  },

  // ES 3.0 has no polygon mode: lines come from WEBGL_polygon_mode where the browser has
  // it; elsewhere the frame is drawn filled and the console says so once.
  $polygonMode: {ext: undefined, told: false},
  glPolygonMode__deps: ['$polygonMode'],
  glPolygonMode: function(face, mode) {
    if (polygonMode.ext === undefined)
      polygonMode.ext = GLctx.getExtension('WEBGL_polygon_mode');
    if (polygonMode.ext) {
      polygonMode.ext.polygonModeWEBGL(face, mode);
    } else if (mode === 0x1B01 && !polygonMode.told) {
      polygonMode.told = true;
      out('Wireframe needs WEBGL_polygon_mode, which this browser lacks: drawn filled');
    }
  },
});
