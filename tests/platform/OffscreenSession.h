// In-process tests of the window and its layer run on Qt's offscreen
// platform: no display needed.
#pragma once

#include <gtest/gtest.h>

// Opens the application object's session on the offscreen platform. Safe to
// call more than once.
void StartOffscreenSession();

// Opens the session before a program's first test, so that fixtures may hold
// forms as members.
class OffscreenEnvironment : public testing::Environment {
public:
    void SetUp() override { StartOffscreenSession(); }
};

// Registered once in every test program that includes this header.
inline testing::Environment* const kOffscreenEnvironment =
    testing::AddGlobalTestEnvironment(new OffscreenEnvironment);
