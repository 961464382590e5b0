#include "tests/platform/OffscreenSession.h"

#include "platform/Application.h"

#include <cstdlib>

void StartOffscreenSession()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
}
