// In-process window tests: the main window on Qt's offscreen platform, errors
// collected instead of shown in a box.
#pragma once

#include "tests/platform/OffscreenSession.h"
#include "ui/Main.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
