#include "app/exercise_findings.h"

// The loader's header before any other that declares GL.
#include "gpu/gl.h"

#include <imgui.h>

#include <cstdint>
#include <iostream>

#include "app/viewer.h"
#include "exercises/difference_map.h"
#include "exercises/solution_diff.h"
#include "exercises/worst_term.h"

namespace {

void fillMap(CheckFindings& f, const FrameComparison& comparison)
{
    differenceColours(comparison, f.mapColours);
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const bool sized =
        f.mapTexture && f.mapWidth == comparison.width && f.mapHeight == comparison.height;
    if (!f.mapTexture)
        glGenTextures(1, &f.mapTexture);
    glBindTexture(GL_TEXTURE_2D, f.mapTexture);
    if (sized) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, f.mapWidth, f.mapHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                        f.mapColours.data());
    } else {
        f.mapWidth = comparison.width;
        f.mapHeight = comparison.height;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, f.mapWidth, f.mapHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, f.mapColours.data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glActiveTexture(static_cast<GLenum>(active));
    f.mapMade = true;
}

}  // namespace

void followCheck(CheckFindings& findings, CheckTarget& target, Viewer& viewer,
                 GLuint solutionProgram, const Exercise& exercise, bool passes)
{
    const FrameComparison& c = target.comparison;
    fillMap(findings, c);
    findings.termLine.clear();
    if (passes)
        return;
    FrameResources& scene = viewer.resources.scene;
    const TermPixels terms = drawTermPixels(target, scene, viewer.resources.meshes, scene.programId,
                                            solutionProgram, exercise.state, c.worstX, c.worstY);
    findings.termLine = worstTermLine(terms, c.worstX, c.worstY);
    std::cout << findings.termLine << std::endl;
}

void drawCheckFindings(CheckFindings& findings, const Exercise& exercise,
                       const std::string& lessonFragment)
{
    CheckFindings& f = findings;
    if (!f.termLine.empty())
        ImGui::TextWrapped("%s", f.termLine.c_str());
    if (f.mapMade) {
        ImGui::Checkbox("Map of differences", &f.mapShown);
        // Behind the panel's windows, over the whole picture the check's frame is of.
        if (f.mapShown)
            ImGui::GetBackgroundDrawList()->AddImage(
                reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(f.mapTexture)),
                ImVec2(0, 0), ImGui::GetIO().DisplaySize);
    }
    if (!f.solutionShown) {
        if (ImGui::Button("Show the solution")) {
            f.solutionShown = true;
            if (!solutionDiffText(exercise, lessonFragment, f.solutionText))
                f.solutionText = "The solution does not fit the lesson's lines.";
        }
        return;
    }
    if (ImGui::Button("Hide the solution"))
        f.solutionShown = false;
    ImGui::TextUnformatted(f.solutionText.c_str());
}

void forgetCheckFindings(CheckFindings& findings)
{
    findings.termLine.clear();
    findings.mapMade = false;
    findings.mapShown = false;
    findings.solutionShown = false;
    findings.solutionText.clear();
}

void releaseCheckFindings(CheckFindings& findings)
{
    if (findings.mapTexture)
        glDeleteTextures(1, &findings.mapTexture);
    findings = CheckFindings{};
}
