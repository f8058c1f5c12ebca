// JavaScript that the browser's viewer calls (web/platform_web.cpp, gpu/gl.h,
// gpu/shader_reload.cpp). The page (page.js) supplies Module.pinnedClock,
// Module.showControls, Module.frameLoopStarted and Module.viewerStopped.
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

  // The shader watch's stamp of a packed file (gpu/shader_reload.cpp): the time of its last
  // write in milliseconds, its size and its node, into three doubles; 0 when there is no
  // such file. The C library's stat gives whole seconds only, and a second is long enough
  // for two saves of the same length.
  webFileStamp__deps: ['$FS'],
  webFileStamp: function(path, out) {
    try {
      var stat = FS.stat(UTF8ToString(path));
      HEAPF64[out >> 3] = stat.mtime.getTime();
      HEAPF64[(out >> 3) + 1] = stat.size;
      HEAPF64[(out >> 3) + 2] = stat.ino;
      return 1;
    } catch (e) {
      return 0;
    }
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
