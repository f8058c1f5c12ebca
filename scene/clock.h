// The program's one clock, seconds since the window library started. Every reader
// goes through this pointer so that tests can pin the clock to a fixed reading.
#pragma once

using ClockSource = double (*)();
extern ClockSource readClock;

// The scene's time (the turning objects, the moving light): the clock less the time the
// scene has stood paused. The camera's timing reads the clock itself, so it flies on while
// the scene stands still.
struct ScenePause {
    bool paused;
    double since;  // the clock's reading when the pause began
    double stood;  // seconds paused before that
};
extern ScenePause scenePause;

// The scene's time at the clock reading; exactly the reading when the scene never paused.
double sceneTime(const ScenePause& pause, double clock);

// Pauses or resumes at the clock reading; asking for the state it is in changes nothing.
void setScenePaused(ScenePause& pause, bool paused, double clock);

// sceneTime of the program's pause at readClock().
double readSceneClock();
