// In-process window tests: Qt's offscreen platform, errors collected instead
// of shown in a box.
#pragma once

#include "ui/Main.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Opens the application object's session on the offscreen platform, so that
// the tests need no display. Safe to call more than once. The test program of
// the window calls it before its first test.
void StartOffscreenSession();

// A fresh main window for each test, never shown unless a test shows it. What
// a click handler throws lands in Errors.
class WindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The texts of all edit fields, by name, for checking what changed.
    std::vector<std::pair<std::string, std::string>> FieldTexts() const;

    std::unique_ptr<TForm1> Form;
    std::vector<std::string> Errors;
};
