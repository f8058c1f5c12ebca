// Snapshots of built pairs: drawn small, opened again, wiped, cleared.
#include "app/snapshots.h"

#include <ostream>

#include "app/control_state.h"
#include "app/pair_wipe.h"
#include "gpu/pair_build.h"

namespace {

void drawPicture(Viewer& viewer, Snapshot& snapshot)
{
    CheckTarget& target = viewer.snapshotTarget;
    if (!target.framebuffer)
        target = makeCheckTarget(snapshotPictureWidth, snapshotPictureHeight);
    GLint bound = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    renderFrame(viewer.resources.scene, frameSettings(controls));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 target.learnerFrame.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

    const size_t pixels = static_cast<size_t>(target.width) * target.height;
    snapshot.picture.resize(3 * pixels);
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            snapshot.picture[3 * i + c] = target.learnerFrame[4 * i + c];

    // Dear ImGui's renderer draws a GL texture's name as its image.
    GLint unit = 0, texture = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGenTextures(1, &snapshot.pictureTexture);
    glBindTexture(GL_TEXTURE_2D, snapshot.pictureTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, target.width, target.height, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, snapshot.picture.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(unit));
}

}  // namespace

void takeSnapshot(Viewer& viewer)
{
    Snapshot snapshot = makeSnapshot(viewer.goodSources, viewer.resources.shaderSources,
                                     snapshotValues(controls, viewer.resources.scene));
    drawPicture(viewer, snapshot);
    const GLuint dropped = addSnapshot(viewer.timeline, std::move(snapshot));
    if (dropped)
        glDeleteTextures(1, &dropped);
}

bool openSnapshot(Viewer& viewer, const Snapshot& snapshot, std::ostream& out)
{
    ShaderLogs logs;
    const GLuint built = buildPair(snapshot.sources, logs);
    if (!built) {
        out << "Snapshot " << snapshot.number << " not opened: its pair does not build"
            << std::endl;
        return false;
    }
    FrameResources& scene = viewer.resources.scene;
    glDeleteProgram(scene.programId);
    scene.programId = built;
    viewer.resources.shaderSources = snapshot.sources;
    setSnapshotValues(controls, scene, snapshot.values, out);
    out << "Snapshot " << snapshot.number << " opened: its pair draws until the next save"
        << std::endl;
    return true;
}

bool wipeSnapshots(Viewer& viewer, const Snapshot& left, const Snapshot& right)
{
    char labels[2][wipeLabelSize];
    snapshotLabel(left.number, labels[0]);
    snapshotLabel(right.number, labels[1]);
    return wipeChosenPairs(viewer, left.sources, right.sources, labels[0], labels[1]);
}

void clearTimeline(Viewer& viewer)
{
    for (Snapshot& s : viewer.timeline.snapshots)
        glDeleteTextures(1, &s.pictureTexture);
    viewer.timeline.snapshots.clear();
}

void releaseSnapshots(Viewer& viewer)
{
    clearTimeline(viewer);
    if (viewer.snapshotTarget.framebuffer)
        releaseCheckTarget(viewer.snapshotTarget);
}
