// What the GPU has finished, as against what the page has asked of it. WebGL calls return
// before their drawing is done, so work counts as done only once a fence placed after it is
// signalled. A fence's status changes only between tasks: it is polled, never waited on.
export function gpuFences(gl) {
  function place() {
    const fence = gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sent now, or the fence waits for the next frame's flush.
    gl.flush();
    return fence;
  }

  // 'done', 'pending', or 'failed' where the context is gone.
  function state(fence) {
    if (!fence || gl.isContextLost()) return 'failed';
    const status = gl.clientWaitSync(fence, 0, 0);
    if (status === gl.TIMEOUT_EXPIRED) return 'pending';
    return status === gl.WAIT_FAILED ? 'failed' : 'done';
  }

  function drop(fence) {
    if (fence && !gl.isContextLost()) gl.deleteSync(fence);
  }

  return {place, state, drop};
}

// The next task, sooner than setTimeout's clamped 4 ms.
function nextTask() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// Polls every task for the first finePollMs, then every 4 ms: a trial's short steps are
// timed finely, and a long one does not keep the page's thread busy.
const finePollMs = 100;

// Seconds the GPU spent on what `draw` asks of it: from a fence before it is signalled to a
// fence after it, so that the frames already queued do not count. Null when the context is
// lost or `stillWanted` says no before the work is done.
export async function timeGpuWork(fences, draw, stillWanted) {
  // Asked once what is queued has been drawn, so that the frames before it are seldom still
  // drawing when it starts.
  const idle = fences.place();
  try {
    for (let at = performance.now(); ;) {
      const state = fences.state(idle);
      if (state === 'failed' || !stillWanted()) return null;
      if (state === 'done') break;
      if (performance.now() - at < finePollMs) await nextTask();
      else await new Promise((resolve) => setTimeout(resolve, 4));
    }
  } finally {
    fences.drop(idle);
  }
  const before = fences.place();
  draw();
  const after = fences.place();
  const asked = performance.now();
  let startedAt = null;
  try {
    // A fence is signalled at the earliest once the task that placed it has ended.
    await nextTask();
    for (;;) {
      const now = performance.now();
      const startedEarlier = startedAt;
      if (startedAt === null) {
        const first = fences.state(before);
        if (first === 'failed') return null;
        if (first === 'done') startedAt = now;
      }
      const last = fences.state(after);
      if (last === 'failed') return null;
      // Both seen done at one poll (the frames before it were still drawing, or a browser
      // updates fences only now and then): timed from the asking, which counts those frames
      // too, never as nothing.
      if (last === 'done') return (now - (startedEarlier === null ? asked : startedEarlier)) / 1000;
      if (!stillWanted()) return null;
      if (now - asked < finePollMs) await nextTask();
      else await new Promise((resolve) => setTimeout(resolve, 4));
    }
  } finally {
    fences.drop(before);
    fences.drop(after);
  }
}
