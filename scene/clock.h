// The program's one clock, seconds since the window library started. Every reader
// goes through this pointer so that tests can pin the clock to a fixed reading.
#pragma once

using ClockSource = double (*)();
extern ClockSource readClock;
