// The main window's layout: every control's place, text, font and tab order.
#pragma once

#include "platform/FormLayout.h"

extern const TFormLayout MainLayout;
