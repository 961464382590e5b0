// Colours as the form layout and the chart series name them.
#pragma once

#include <cstdint>

// 0x00BBGGRR for a plain colour. A value with the top bit set names a colour of
// the desktop's palette instead (clBtnFace, clWindowText), so that the window
// follows the desktop theme as native controls do.
using TColor = std::uint32_t;

constexpr TColor clRed = 0x0000FF;
constexpr TColor clNavy = 0x800000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clWindowText = 0x80000008;
// No colour of its own.
constexpr TColor clNone = 0x1FFFFFFF;
// Passed as a point's colour: the point keeps its series' own colour.
constexpr TColor clTeeColor = 0x20000000;
