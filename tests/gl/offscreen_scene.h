// A SceneTest that draws into a colour and depth target of the window's size, bound for the
// whole test (the pass binds no framebuffer of its own), so that frames can be read back.
#pragma once

#include <gtest/gtest.h>

#include "gl/scene_fixture.h"

class OffscreenSceneTest : public SceneTest {
protected:
    static constexpr int width = 800, height = 600;

    void SetUp() override
    {
        SceneTest::SetUp();
        glGenRenderbuffers(2, targets);
        glBindRenderbuffer(GL_RENDERBUFFER, targets[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, targets[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  targets[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targets[1]);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GL_FRAMEBUFFER_COMPLETE);
    }

    void TearDown() override
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(2, targets);
        SceneTest::TearDown();
    }

    GLuint targets[2] = {0, 0};
    GLuint framebuffer = 0;
};
