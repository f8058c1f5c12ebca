// JavaScript that the browser's viewer calls (web/platform_web.cpp, gpu/gl.h,
// gpu/shader_watch.cpp), and the page's hold on the browser's GLFW. The page (web/page/)
// supplies the Module hooks named here: frameLoopStarted, showControls, showWipe,
// shaderMarks, shaderPairBuilt, viewerStopped and keyBelongsToPage.
mergeInto(LibraryManager.library, {
  // Keys typed in the page's editors are the editors'; every other key goes to the window
  // as before. GLFW listens on the window ahead of everything else, so its own handlers
  // are wrapped before glfwInit registers them. The page's buttons press keys through the
  // same path as the keyboard, so the key callback and glfwGetKey see them alike.
  $pageKeys__deps: ['$GLFW'],
  $pageKeys__postset: 'pageKeys();',
  $pageKeys: function () {
    ['onKeydown', 'onKeyPress', 'onKeyup'].forEach(function (name) {
      var handler = GLFW[name];
      GLFW[name] = function (event) {
        if (!(Module['keyBelongsToPage'] && Module['keyBelongsToPage'](event))) handler(event);
      };
    });
    // GLFW lets go of every held key on any blur it sees on its way down the page, as a
    // button losing the focus to the next one; only the window's own blur is that.
    var onBlur = GLFW.onBlur;
    GLFW.onBlur = function (event) {
      if (event.target === window) onBlur(event);
    };
    // keyCode as a keyboard event has it (GLFW maps it); down or up.
    Module['pressKey'] = function (keyCode, down) {
      GLFW.onKeyChanged(keyCode, down ? 1 : 0);
    };
    // What losing the focus does: every held key is let go.
    Module['releaseKeys'] = function () {
      onBlur();
    };
  },

  webShowControls__deps: ['$pageKeys'],
  webShowControls: function (renderingType, meshToggle, materialToggle, lightType, theme, paused) {
    if (Module['showControls'])
      Module['showControls'](renderingType, meshToggle, materialToggle, lightType, theme, paused);
  },

  webShowWipe: function (on, leftType, rightType, linePercent, side) {
    if (Module['showWipe']) Module['showWipe'](on, leftType, rightType, linePercent, side);
  },

  webFrameLoopStarted: function () {
    if (Module['frameLoopStarted']) Module['frameLoopStarted']();
  },

  webViewerStopped: function () {
    if (Module['viewerStopped']) Module['viewerStopped']();
  },

  // The lines a build's logs blame, between Begin and End; End with none clears them.
  $shaderMarks: [],
  webShaderMarksBegin__deps: ['$shaderMarks'],
  webShaderMarksBegin: function () {
    shaderMarks.length = 0;
  },
  webShaderMark__deps: ['$shaderMarks'],
  webShaderMark: function (stage, line, error, message) {
    shaderMarks.push({
      stage: stage ? 'fragment' : 'vertex',
      line: line,
      error: !!error,
      message: UTF8ToString(message),
    });
  },
  webShaderMarksEnd__deps: ['$shaderMarks'],
  webShaderMarksEnd: function () {
    if (Module['shaderMarks']) Module['shaderMarks'](shaderMarks.slice());
  },

  // The outcome of an editors' build that finished in a frame after it was started.
  webShaderPairBuilt: function (outcome) {
    if (Module['shaderPairBuilt']) Module['shaderPairBuilt'](outcome);
  },

  // The shader watch's stamp of a packed file (gpu/shader_watch.cpp): the time of its last
  // write in milliseconds, its size and its node, into three doubles; 0 when there is no
  // such file. The C library's stat gives whole seconds only, and a second is long enough
  // for two saves of the same length.
  webFileStamp__deps: ['$FS'],
  webFileStamp: function (path, out) {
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
  // KHR_parallel_shader_compile, asked for once a context: COMPLETION_STATUS_KHR, which
  // glGetProgramiv hands on to the context as it is, answers only once it is enabled.
  $parallelCompile: {ext: undefined},
  webParallelShaderCompile__deps: ['$parallelCompile'],
  webParallelShaderCompile: function () {
    if (parallelCompile.ext === undefined)
      parallelCompile.ext = GLctx.getExtension('KHR_parallel_shader_compile');
    return parallelCompile.ext ? 1 : 0;
  },
  // A restored context has none of the old one's extensions enabled.
  webForgetExtensions__deps: ['$polygonMode', '$parallelCompile'],
  webForgetExtensions: function () {
    polygonMode.ext = undefined;
    parallelCompile.ext = undefined;
  },
  glPolygonMode__deps: ['$polygonMode'],
  glPolygonMode: function (face, mode) {
    if (polygonMode.ext === undefined) polygonMode.ext = GLctx.getExtension('WEBGL_polygon_mode');
    if (polygonMode.ext) {
      polygonMode.ext.polygonModeWEBGL(face, mode);
    } else if (mode === 0x1b01 && !polygonMode.told) {
      polygonMode.told = true;
      out('Wireframe needs WEBGL_polygon_mode, which this browser lacks: drawn filled');
    }
  },
});
